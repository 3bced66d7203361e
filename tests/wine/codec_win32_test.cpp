#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "store/narrow_codec.h"
#include "store/utf8.h"

namespace harumo {
namespace {

struct WriteCase {
    const char* name;
    std::string utf8;
    std::string written;
};

// What the slot file's reader makes of a written value: valid UTF-8 as it is, the rest through
// the code page.
std::string readBack(const std::string& written) {
    return isValidUtf8(written) ? written : platformCodec().toUtf8(written);
}

class AnsiCodePage932Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetACP(), 932u)
            << "run under a Japanese locale, as tests/wine/run_in_wine.sh does";
    }
};

TEST_F(AnsiCodePage932Test, WritesTheCodePageWhereItHoldsTheTextAndUtf8WhereNot) {
    const WriteCase cases[] = {
        {"ascii", "K1=abc \\ ~", "K1=abc \\ ~"},
        {"empty", "", ""},
        {"katakana", "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2", "\x83\x6E\x83\x8B\x83\x82"},
        {"full-width tilde, in code page 932 only", "\xEF\xBD\x9E", "\x81\x60"},
        {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
        {"simplified Chinese", "\xE7\xAE\x80\xE4\xBD\x93", "\xE7\xAE\x80\xE4\xBD\x93"},
        {"japanese with an emoji stays together", "\xE3\x83\x8F\xF0\x9F\x98\x80",
         "\xE3\x83\x8F\xF0\x9F\x98\x80"},
        {"accented letter, no best fit", "caf\xC3\xA9", "caf\xC3\xA9"},
        // Half-width katakana TE and small U are C3 A9 in code page 932: valid UTF-8 for "é".
        {"code page bytes that would read as UTF-8", "\xEF\xBE\x83\xEF\xBD\xA9",
         "\xEF\xBE\x83\xEF\xBD\xA9"},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string written = platformCodec().fromUtf8(c.utf8);
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(readBack(written), c.utf8);
    }
}

TEST_F(AnsiCodePage932Test, ReadsWhatTheCodePageCannotDecodeAsReplacementCharacters) {
    EXPECT_EQ(platformCodec().toUtf8("\x83\x6E\x81"), "\xE3\x83\x8F\xEF\xBF\xBD");
    EXPECT_EQ(platformCodec().toUtf8("\x81 x"), "\xEF\xBF\xBD x");
}

}  // namespace
}  // namespace harumo
