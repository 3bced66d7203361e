// The Linux build's codec: code page 932 read through iconv, UTF-8 written.
#include <gtest/gtest.h>

#include <string>

#include "store/narrow_codec.h"

namespace harumo {
namespace {

struct Cp932Case {
    const char* name;
    std::string legacy;
    std::string utf8;
};

TEST(NarrowCodecTest, ReadsCodePage932AndMarksWhatItCannotRead) {
    const Cp932Case cases[] = {
        {"katakana", "\x83\x6e\x83\x8b\x83\x82", "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2"},
        {"trail byte that is a backslash", "\x95\x5c\x8e\xa6", "\xE8\xA1\xA8\xE7\xA4\xBA"},
        {"characters only code page 932 has", "\x87\x40\x81\x60", "\xE2\x91\xA0\xEF\xBD\x9E"},
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},
        {"ascii stays", "K1=abc", "K1=abc"},
        {"undefined byte",
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
        {"lead byte at the end", "a\x81", "a\xEF\xBF\xBD"},
        {"lead byte before ascii keeps the ascii", "\x81!", "\xEF\xBF\xBD!"},
    };
    for (const Cp932Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platformCodec().toUtf8(c.legacy), c.utf8);
    }
    EXPECT_EQ(platformCodec().fromUtf8("\xE3\x83\x8F"), "\xE3\x83\x8F")
        << "this build writes UTF-8";
}

}  // namespace
}  // namespace harumo
