#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace harumo {

inline constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";  // U+FFFD

struct CodePoint {
    char32_t value;      // U+FFFD when the bytes are no valid UTF-8
    std::size_t length;  // bytes taken, at least 1 (an invalid sequence takes one byte)
    bool valid;
};

// The character that starts at text[pos]; pos must be inside text.
CodePoint codePointAt(std::string_view text, std::size_t pos);

// The bytes of the valid UTF-8 sequence that starts at text[pos], or 0 when none does: the checks
// of codePointAt without building the value. pos must be inside text.
std::size_t validSequenceLength(std::string_view text, std::size_t pos);

// Whether text, cut short, is the start of a valid UTF-8 sequence that more bytes may complete.
bool startsCutSequence(std::string_view text);

// Whether every byte is below 0x80: a text that every code page stores as it stands.
bool isAscii(std::string_view text);

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

// Where the sequence that ends text too soon begins (a text cut off inside a character), or the
// size of text when its last sequence is whole or no sequence at all.
std::size_t endOfWholeSequences(std::string_view text);

// Whether bytes handed in pieces are valid UTF-8 together, where a sequence may begin in one
// piece and end in the next.
class Utf8Validity {
public:
    void add(std::string_view piece);
    bool valid() const { return valid_ && pending_.empty(); }  // after the last piece

private:
    std::string pending_;  // the start of a sequence the next piece may end
    bool valid_ = true;
};

// The text with each byte that starts no valid UTF-8 sequence, and each surrogate spelt in UTF-8's
// way, replaced by U+FFFD.
std::string validUtf8Of(std::string_view text);

}  // namespace harumo
