#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/codec_win32.h"
#include "store/narrow_codec.h"
#include "store/utf8.h"
#include "store/win32_text.h"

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

// What the codec learnt of the code page once: every character of the basic plane is written as
// the code page's converters, asked of it alone, say it may be: in its exact form, or with its
// value in UTF-8. Each follows a katakana, whose bytes never read as UTF-8, so that the form of
// each is what decides.
TEST_F(AnsiCodePage932Test, WritesEveryCharacterAsTheConvertersAskedOfItAloneSay) {
    const std::string ha = "\xE3\x83\x8F";  // 83 6E
    int wrong = 0;
    for (unsigned unit = 1; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) {
            continue;
        }
        const std::wstring wide(1, static_cast<wchar_t>(unit));
        std::array<char, 8> bytes{};
        BOOL usedDefault = FALSE;
        const int size =
            WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), 1, bytes.data(),
                                static_cast<int>(bytes.size()), nullptr, &usedDefault);
        const std::string ansi(bytes.data(), static_cast<std::size_t>(std::max(size, 0)));
        const bool exact =
            size > 0 && !usedDefault && win32::wideFromCodePage(CP_ACP, ansi) == wide;
        const std::string utf8 = ha + win32::narrow(wide);
        const std::string expected = exact ? "\x83\x6E" + ansi : utf8;
        if (platformCodec().fromUtf8(utf8) != expected && ++wrong <= 5) {
            ADD_FAILURE() << "U+" << std::hex << unit;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// What the codec learnt of reading the code page once: every byte alone and every pair a lead byte
// begins reads as the code page's converter reads it, and a byte it cannot read as U+FFFD, after
// which the next byte begins a character.
TEST_F(AnsiCodePage932Test, ReadsEveryCharacterAsTheConverterAskedOfItAloneReadsIt) {
    const auto converted = [](std::string_view bytes) -> std::optional<std::string> {
        const std::wstring wide = win32::wideFromCodePage(CP_ACP, bytes, MB_ERR_INVALID_CHARS);
        if (wide.empty()) {
            return std::nullopt;
        }
        return win32::narrow(wide);
    };
    const auto alone = [&](char byte) {
        return converted({&byte, 1}).value_or(std::string{REPLACEMENT_CHARACTER});
    };
    int wrong = 0;
    for (unsigned first = 0; first < 256; ++first) {
        const char lead = static_cast<char>(first);
        std::vector<std::string> sequences = {std::string(1, lead)};
        if (IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(first))) {
            for (unsigned second = 0; second < 256; ++second) {
                sequences.push_back({lead, static_cast<char>(second)});
            }
        }
        for (const std::string& bytes : sequences) {
            const std::string expected = converted(bytes).value_or(
                bytes.size() == 1 ? alone(bytes[0])
                                  : std::string{REPLACEMENT_CHARACTER} + alone(bytes[1]));
            if (platformCodec().toUtf8(bytes) != expected && ++wrong <= 5) {
                ADD_FAILURE() << "bytes " << std::hex << first << " "
                              << (bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0u);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(AnsiCodePage932Test, ReadsWhatTheCodePageCannotDecodeAsReplacementCharacters) {
    EXPECT_EQ(platformCodec().toUtf8("\x83\x6E\x81"), "\xE3\x83\x8F\xEF\xBF\xBD");
    EXPECT_EQ(platformCodec().toUtf8("\x81 x"), "\xEF\xBF\xBD x");
}

// A large value is converted a run at a time. Whatever character a run's end falls inside, the
// file holds what a conversion of the whole value would give: the code page's bytes only when it
// holds every character of the value, and they do not read back as other UTF-8.
TEST_F(AnsiCodePage932Test, WritesALargeValueAsAWholeWhereverItsRunsEnd) {
    const std::string ha = "\xE3\x83\x8F";     // katakana HA, 83 6E
    const std::string small = "\xE3\x83\xA3";  // katakana small YA, 83 83: both bytes lead bytes
    const std::string emoji = "\xF0\x9F\x98\x80";  // in no code page
    const std::string te = "\xEF\xBE\x83";         // half-width TE, C3
    const std::string u = "\xEF\xBD\xA9";  // half-width small U, A9: with TE, UTF-8 for "é"
    struct LargeCase {
        const char* name;
        std::string tail;      // after ASCII up to a few bytes before a run's end
        std::string ansiTail;  // empty: the value stays UTF-8
    };
    const LargeCase cases[] = {
        {"katakana", ha + ha + ha, "\x83\x6E\x83\x6E\x83\x6E"},
        {"lead bytes only", small + small + small, "\x83\x83\x83\x83\x83\x83"},
        {"a character that does not map, after the run", ha + ha + "x" + emoji, ""},
        {"code page bytes that read as UTF-8 across the runs", te + u + "x", ""},
    };
    for (const LargeCase& c : cases) {
        for (std::size_t before = 1; before <= 5; ++before) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << before << " bytes before the end");
            const std::string pad(CODE_PAGE_RUN_BYTES - before, 'a');
            const std::string utf8 = pad + c.tail;
            const std::string written = platformCodec().fromUtf8(utf8);
            EXPECT_TRUE(written == (c.ansiTail.empty() ? utf8 : pad + c.ansiTail));
            EXPECT_TRUE(readBack(written) == utf8);
        }
    }
    // A character that does not map in the first run keeps the later runs in UTF-8 too.
    const std::string early = emoji + std::string(CODE_PAGE_RUN_BYTES, 'a') + ha;
    EXPECT_TRUE(platformCodec().fromUtf8(early) == early);
}

// The check of a value keeps the code page bytes it made for the write only up to a limit: a value
// past it is written whole all the same, and still stays UTF-8 for a character at its very end.
TEST_F(AnsiCodePage932Test, WritesAValuePastTheBytesTheCheckKeepsAsAWhole) {
    std::string utf8;
    std::string ansi;
    for (std::size_t bytes = 0; bytes <= CODE_PAGE_KEPT_BYTES + CODE_PAGE_RUN_BYTES; bytes += 2) {
        utf8 += "\xE3\x83\x8F";  // katakana HA, 83 6E
        ansi += "\x83\x6E";
    }
    EXPECT_TRUE(platformCodec().fromUtf8(utf8 + "x") == ansi + "x");
    const std::string emoji = "\xF0\x9F\x98\x80";
    EXPECT_TRUE(platformCodec().fromUtf8(utf8 + emoji) == utf8 + emoji);
}

TEST_F(AnsiCodePage932Test, ReadsALargeLineAsAWholeWhereverItsRunsEnd) {
    struct LargeCase {
        const char* name;
        std::string tail;
        std::string utf8Tail;
    };
    const LargeCase cases[] = {
        {"lead bytes only", "\x83\x83\x83\x83\x83\x83", "\xE3\x83\xA3\xE3\x83\xA3\xE3\x83\xA3"},
        {"a lead byte before a byte that ends no character", "\x83\x83\x81 \x83\x6E",
         "\xE3\x83\xA3\xEF\xBF\xBD \xE3\x83\x8F"},
        {"a lead byte at the end", "\x83\x6E\x83\x6E\x81", "\xE3\x83\x8F\xE3\x83\x8F\xEF\xBF\xBD"},
    };
    for (const LargeCase& c : cases) {
        for (std::size_t before = 1; before <= 4; ++before) {
            SCOPED_TRACE(testing::Message() << c.name << ", " << before << " bytes before the end");
            const std::string pad(CODE_PAGE_RUN_BYTES - before, 'a');
            EXPECT_TRUE(platformCodec().toUtf8(pad + c.tail) == pad + c.utf8Tail);
        }
    }
}

}  // namespace
}  // namespace harumo
