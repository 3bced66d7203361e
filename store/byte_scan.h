#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace harumo {

// The high bit of each byte of word equal to c; exact up to the first one, which is all that is
// used.
inline std::uint64_t bytesEqual(std::uint64_t word, char c) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    const std::uint64_t x = word ^ (ONES * static_cast<unsigned char>(c));
    return (x - ONES) & ~x & HIGHS;
}

// The first CR or LF at or after pos, or text.size(): both in one pass, so that a file whose lines
// end in CR alone costs no search past each line for an LF. Sixteen bytes at a time where the
// processor has SSE2 (every x86-64 does), eight elsewhere; the C library's own search is not used,
// as some are a byte at a time.
inline std::size_t findLineBreak(std::string_view text, std::size_t pos) {
    const char* in = text.data();
    const std::size_t size = text.size();
    if (pos >= size)
        return size;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const auto breaksIn = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf));
    };
    const auto firstIn = [](__m128i found) {
        return static_cast<unsigned>(_mm_movemask_epi8(found));
    };
    const auto firstBreak = [&](std::size_t blocks) -> std::optional<std::size_t> {
        for (; blocks > 0 && size - pos >= 16; --blocks, pos += 16) {
            if (const unsigned found = firstIn(breaksIn(pos)); found != 0)
                return pos + static_cast<std::size_t>(std::countr_zero(found));
        }
        return std::nullopt;
    };
    // Most lines are short: their first blocks are looked at one by one, the rest of a long line
    // four blocks at a time, with one test for the four.
    if (const std::optional<std::size_t> found = firstBreak(4))
        return *found;
    for (; size - pos >= 64; pos += 64) {
        const __m128i found = _mm_or_si128(_mm_or_si128(breaksIn(pos), breaksIn(pos + 16)),
                                           _mm_or_si128(breaksIn(pos + 32), breaksIn(pos + 48)));
        if (firstIn(found) != 0)
            break;
    }
    if (const std::optional<std::size_t> found = firstBreak(4))
        return *found;
#else
    if constexpr (std::endian::native == std::endian::little) {
        for (; size - pos >= 8; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + pos, 8);
            const std::uint64_t found = bytesEqual(word, '\r') | bytesEqual(word, '\n');
            if (found != 0)
                return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
        }
    }
#endif
    for (; pos < size; ++pos) {
        if (in[pos] == '\r' || in[pos] == '\n')
            return pos;
    }
    return size;
}

// The first CR, LF or "@" at or after pos, or text.size(): what a text's stored form marks. Eight
// bytes at a time, in one pass however the three are mixed.
inline std::size_t findMarkedByte(std::string_view text, std::size_t pos) {
    const char* in = text.data();
    const std::size_t size = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; size - pos >= 8; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + pos, 8);
            const std::uint64_t found =
                bytesEqual(word, '\r') | bytesEqual(word, '\n') | bytesEqual(word, '@');
            if (found != 0)
                return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
        }
    }
    for (; pos < size; ++pos) {
        if (in[pos] == '\r' || in[pos] == '\n' || in[pos] == '@')
            return pos;
    }
    return size;
}

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace harumo
