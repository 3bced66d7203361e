#include <gtest/gtest.h>

#include <string>

#include "store/utf8.h"

namespace harumo {
namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool valid;
};

TEST(Utf8Test, OnlyStrictUtf8IsValid) {
    const Utf8Case cases[] = {
        {"ascii", "plain text, long enough for the fast path", true},
        {"japanese", "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"bom", "\xEF\xBB\xBF", true},
        {"lone continuation", "abc\x80", false},
        {"truncated", "\xE3\x83", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"shift_jis", "\x83\x6e\x83\x8b", false},
        {"invalid after eight ascii", "12345678\xFF", false},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
    }
}

}  // namespace
}  // namespace harumo
