#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/utf8.h"
#include "store/utf8_chunks.h"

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

// Valid and invalid texts whose sequences are parted between pieces at every place, as a save
// hands a value's converted runs to the check.
TEST(Utf8Test, ValidityOfPiecesIsThatOfTheWhole) {
    const std::string texts[] = {
        "a\xE3\x83\x8F\xF0\x9F\x98\x80z",  // katakana HA, an emoji
        "\xC3\xA9",                        // valid only together
        "\xC3@\xA9",                       // a marker parts the two
        "\xE0\x80\xAF",                    // overlong
        "\xED\xA0\x80",                    // surrogate
        "x\xF0\x9F\x98",                   // cut short at the end
        "\x83\x6E\x83\x8B",                // Shift_JIS
    };
    for (const std::string& text : texts) {
        for (std::size_t first = 0; first <= text.size(); ++first) {
            for (std::size_t second = first; second <= text.size(); ++second) {
                SCOPED_TRACE(testing::Message() << "pieces at " << first << ", " << second << " of "
                                                << testing::PrintToString(text));
                Utf8Validity validity;
                validity.add(text.substr(0, first));
                validity.add(text.substr(first, second - first));
                validity.add(text.substr(second));
                EXPECT_EQ(validity.valid(), isValidUtf8(text));
            }
        }
    }
}

TEST(Utf8Test, ChunksEndBetweenCharactersAndKeepEveryByte) {
    const std::string text = "ab\xE3\x83\x8F\xF0\x9F\x98\x80\xC3\xA9xyz\xE3\x83\xAB\xE3\x83\xA2";
    for (std::size_t size = 4; size <= 9; ++size) {
        for (std::size_t piece = 1; piece <= text.size(); ++piece) {
            SCOPED_TRACE(testing::Message() << "runs of " << size << ", pieces of " << piece);
            std::vector<std::string> chunks;
            Utf8Chunks runs{size, [&](std::string_view run) { chunks.emplace_back(run); }};
            for (std::size_t pos = 0; pos < text.size(); pos += piece)
                runs.add(std::string_view{text}.substr(pos, piece));
            runs.finish();
            std::string joined;
            for (const std::string& chunk : chunks) {
                EXPECT_LE(chunk.size(), size);
                EXPECT_FALSE(chunk.empty());
                EXPECT_TRUE(isValidUtf8(chunk)) << testing::PrintToString(chunk);
                joined += chunk;
            }
            EXPECT_EQ(joined, text);
        }
    }
}

}  // namespace
}  // namespace harumo
