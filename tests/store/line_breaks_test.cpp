#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/line_breaks.h"
#include "store/stored_text_decoder.h"
#include "store/utf8.h"

namespace harumo {
namespace {

std::string encoded(std::string_view text) {
    std::string stored;
    appendEncodedLineBreaks(stored, text);
    return stored;
}

// Nothing when stored is not UTF-8.
std::optional<std::string> decoded(std::string_view stored) {
    std::string text;
    if (!appendDecodedUtf8(text, stored))
        return std::nullopt;
    return text;
}

struct BreakCase {
    const char* name;
    std::string text;
    std::string stored;
};

TEST(LineBreaksTest, EveryLineBreakIsStoredAsAMarkAndComesBack) {
    const BreakCase cases[] = {
        {"no break", "plain", "plain"},
        {"crlf", "abc\r\ndef", "abc@[CRLF]def"},
        {"lone lf", "abc\ndef", "abc@[LF]def"},
        {"lone cr", "abc\rdef", "abc@[CR]def"},
        {"cr then crlf", "\r\r\n", "@[CR]@[CRLF]"},
        {"lf then cr", "\n\r", "@[LF]@[CR]"},
        {"breaks at both ends", "\r\nx\n", "@[CRLF]x@[LF]"},
        {"a line that would become a key", "x\nK1=Rpwned", "x@[LF]K1=Rpwned"},
        {"at signs and brackets around a break", "@[\n]", "@[@[LF]]"},
        {"cr then text that spells LF]", "\rLF]", "@[CR]LF]"},
        {"typed markers", "split with @[LF] and @[CRLF]", "split with @[@][LF] and @[@][CRLF]"},
        {"a typed marker after a break", "\n@[CR]", "@[LF]@[@][CR]"},
        {"the escape itself typed", "@[@]", "@[@][@]"},
        {"an at sign before a typed marker", "@@[LF]@", "@@[@][LF]@"},
        {"a marker typed in lower case", "@[lf]", "@[lf]"},
    };
    // Each case also moved across the eight-byte steps of the encoder's search.
    for (const BreakCase& c : cases) {
        for (std::size_t shift = 0; shift < 9; ++shift) {
            SCOPED_TRACE(std::string{c.name} + ", shifted by " + std::to_string(shift));
            const std::string padding(shift, 'p');
            EXPECT_EQ(encoded(padding + c.text + padding), padding + c.stored + padding);
            EXPECT_EQ(decoded(padding + c.stored + padding), padding + c.text + padding);
        }
    }
}

TEST(LineBreaksTest, MarksTypedIntoATextComeBackAsBreaks) {
    EXPECT_EQ(decoded("a@[CRLF]b@[LF]c@[CR]d"), "a\r\nb\nc\rd");
    EXPECT_EQ(decoded("@[crlf] @[CRLF @ @[] @[LF"), "@[crlf] @[CRLF @ @[] @[LF")
        << "only exact upper-case marks are breaks";
    EXPECT_EQ(decoded("@@[CRLF]]"), "@\r\n]");
}

struct DecodeCase {
    const char* name;
    std::string stored;
    std::optional<std::string> text;  // none: not UTF-8, for the narrow code page to read
};

// The load's single pass over a value, with each case also moved across the eight-byte steps of
// its fast path: what it finds must not depend on where in a step it falls, nor where a value
// decoded on several threads is cut.
TEST(LineBreaksTest, DecodingAndTheUtf8CheckGoTogetherWhereverTheBytesFall) {
    using namespace std::string_literals;
    const DecodeCase cases[] = {
        {"marks", "a@[CRLF]b@[LF]c@[CR]d@[x", "a\r\nb\nc\rd@[x"},
        {"japanese", "\xE3\x83\x8F\xE3\x83\xAB", "\xE3\x83\x8F\xE3\x83\xAB"},
        {"two and four bytes", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80"},
        {"shift_jis", "\x83\x6e\x83\x8b", std::nullopt},
        {"a cut sequence at the end", "ab\xE3\x83", std::nullopt},
        {"a surrogate", "\xED\xA0\x80", std::nullopt},
        {"the last character before the surrogates", "\xED\x9F\xBFx", "\xED\x9F\xBFx"},
        {"the first three-byte character", "\xE0\xA0\x80x", "\xE0\xA0\x80x"},
        {"an overlong three-byte form", "\xE0\x9F\xBFx", std::nullopt},
        {"a three-byte lead without its last byte", "\xE3\x83xy", std::nullopt},
        {"an overlong form", "\xC0\xAF", std::nullopt},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"the text ends at a nul", "ab\0cd@[CRLF]"s, "ab"},
        {"after a nul the bytes still decide", "ab\0\x83\x6e"s, std::nullopt},
        {"a mark cut by the end", "a@[CRL", "a@[CRL"},
        {"an at sign last", "a@", "a@"},
        {"a bad byte after a run of japanese", "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\x8F\x83",
         std::nullopt},
        {"a nul right after japanese", "\xE3\x83\x8F\0\xE3\x83\xAB"s, "\xE3\x83\x8F"},
        {"an escaped marker", "a@[@][LF]b@[@]", "a@[LF]b@"},
        {"markers side by side", "@[@]@[@]@[LF]@@[CR]@[CRLF]@[@]x", "@@\n@\r\r\n@x"},
        {"a mark right after japanese", "\xE3\x83\x8F@[LF]\xE3\x83\xAB",
         "\xE3\x83\x8F\n\xE3\x83\xAB"},
    };
    for (const DecodeCase& c : cases) {
        for (std::size_t shift = 0; shift < 9; ++shift) {
            SCOPED_TRACE(std::string{c.name} + ", shifted by " + std::to_string(shift));
            const std::string padding(shift, 'p');
            const std::string stored = padding + c.stored + padding;
            std::string expected = "kept";
            if (c.text)
                expected +=
                    padding + *c.text + (c.stored.find('\0') != std::string::npos ? "" : padding);
            std::string text = "kept";
            EXPECT_EQ(appendDecodedUtf8(text, stored), c.text.has_value());
            EXPECT_EQ(text, expected);
            // Cut into parts on several threads, wherever the cuts fall.
            for (std::size_t partBytes = 1; partBytes < 9; ++partBytes) {
                SCOPED_TRACE("in parts of " + std::to_string(partBytes));
                std::string inParts = "kept";
                EXPECT_EQ(appendDecodedUtf8(inParts, stored, {partBytes, 3}), c.text.has_value());
                EXPECT_EQ(inParts, expected);
                // And as a file's line brings it, in pieces, up to the break that ends it.
                for (const std::string_view lineBreak : {"\r\n", "\n"}) {
                    const std::string line = stored + std::string{lineBreak} + "K1=R";
                    std::string streamed = "kept";
                    StoredTextDecoder decoder{streamed, LineBreakBytes::EndTheText, 1};
                    std::size_t taken = 0;
                    for (std::size_t at = 0; taken == at && at < line.size(); at += partBytes) {
                        const std::string_view piece = std::string_view{line}.substr(at, partBytes);
                        taken += decoder.take(piece);
                    }
                    EXPECT_EQ(taken, stored.size());
                    EXPECT_EQ(decoder.finish(), c.text.has_value());
                    EXPECT_EQ(streamed, expected);
                }
            }
        }
    }
}

}  // namespace
}  // namespace harumo
