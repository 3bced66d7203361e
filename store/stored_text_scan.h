#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

#include "store/line_breaks.h"

// The pieces that every reader of a stored text uses to pass its bytes quickly.
namespace harumo::stored_text {

// What the marker at the start of rest stands for, with the marker's length; a lone "@" stands
// for itself. Byte by byte: a slot of short lines has a marker every few dozen bytes.
inline std::pair<std::string_view, std::size_t> markedText(std::string_view rest) {
    const auto at = [&](std::size_t i, char c) { return i < rest.size() && rest[i] == c; };
    if (!at(1, '['))
        return {"@", 1};
    if (at(2, 'C') && at(3, 'R')) {
        if (at(4, ']'))
            return {"\r", MARK_CR.size()};
        if (at(4, 'L') && at(5, 'F') && at(6, ']'))
            return {"\r\n", MARK_CRLF.size()};
    } else if (at(2, 'L') && at(3, 'F') && at(4, ']')) {
        return {"\n", MARK_LF.size()};
    } else if (at(2, '@') && at(3, ']')) {
        return {"@", MARK_AT.size()};
    }
    return {"@", 1};
}

inline constexpr std::size_t LONGEST_MARK = MARK_CRLF.size();

// Whether the bytes that start with an "@" may still become a marker once more of them arrive.
inline bool mayBecomeMarker(std::string_view start) {
    for (const std::string_view mark : {MARK_CRLF, MARK_LF, MARK_CR, MARK_AT}) {
        if (start.size() < mark.size() && mark.starts_with(start))
            return true;
    }
    return false;
}

inline constexpr std::uint64_t ONES = 0x0101010101010101ull;
inline constexpr std::uint64_t HIGHS = 0x8080808080808080ull;

// The high bit of each byte of word equal to c; exact below the first one.
inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char c) {
    const std::uint64_t x = word ^ (ONES * c);
    return (x - ONES) & ~x & HIGHS;
}

// The high bit of each byte of word that is zero, '@', or not ASCII; exact below the first one.
inline std::uint64_t specialBytes(std::uint64_t word) {
    return bytesEqualTo(word, 0) | bytesEqualTo(word, '@') | (word & HIGHS);
}

inline std::uint64_t lineBreakBytes(std::uint64_t word) {
    return bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n');
}

// Whether the four bytes at in start with a valid three-byte sequence led by none of the two
// bytes whose second byte has a narrower range: the common case of Japanese text, seen in one
// load and a mask. Little-endian only.
inline bool threeBytesAt(const char* in) {
    std::uint32_t word;
    std::memcpy(&word, in, 4);
    const auto lead = static_cast<unsigned char>(word);
    return (word & 0xC0C0F0u) == 0x8080E0u && lead != 0xE0 && lead != 0xED;
}

// The same for two such characters one after the other, in one load.
inline bool twoThreeByteCharactersAt(const char* in) {
    std::uint64_t word;
    std::memcpy(&word, in, 8);
    constexpr std::uint64_t MASK = 0xC0C0F0C0C0F0ull;
    constexpr std::uint64_t FORM = 0x8080E08080E0ull;
    const auto first = static_cast<unsigned char>(word);
    const auto second = static_cast<unsigned char>(word >> 24);
    return (word & MASK) == FORM && first != 0xE0 && first != 0xED && second != 0xE0 &&
           second != 0xED;
}

}  // namespace harumo::stored_text
