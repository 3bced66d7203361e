#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace harumo {

// The first CR or LF at or after pos, or text.size(). The CR is looked for only before the LF,
// and the LF only a window at a time: a file whose lines end in CR alone would otherwise cost a
// search to its very end for every line. The window grows from small, so that a search never
// costs much more than the line it finds.
inline std::size_t findLineBreak(std::string_view text, std::size_t pos) {
    constexpr std::size_t FIRST_WINDOW_BYTES = 256;
    constexpr std::size_t LAST_WINDOW_BYTES = std::size_t{1} << 16;
    const std::size_t size = text.size();
    std::size_t windowBytes = FIRST_WINDOW_BYTES;
    while (pos < size) {
        const char* begin = text.data() + pos;
        const std::size_t window = std::min(size - pos, windowBytes);
        windowBytes = std::min(windowBytes * 2, LAST_WINDOW_BYTES);
        const void* lf = std::memchr(begin, '\n', window);
        const std::size_t lfAt =
            lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : window;
        const void* cr = std::memchr(begin, '\r', lfAt);
        if (cr)
            return pos + static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
        if (lf)
            return pos + lfAt;
        pos += window;
    }
    return size;
}

// The first CR, LF or "@" at or after pos, or text.size(): what a text's stored form marks. Eight
// bytes at a time, in one pass however the three are mixed.
inline std::size_t findMarkedByte(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    // The high bit of each byte equal to c; exact up to the first one, which is all that is used.
    const auto bytesOf = [](std::uint64_t word, char c) {
        const std::uint64_t x = word ^ (ONES * static_cast<unsigned char>(c));
        return (x - ONES) & ~x & HIGHS;
    };
    const char* in = text.data();
    const std::size_t size = text.size();
    if constexpr (std::endian::native == std::endian::little) {
        for (; size - pos >= 8; pos += 8) {
            std::uint64_t word;
            std::memcpy(&word, in + pos, 8);
            const std::uint64_t found =
                bytesOf(word, '\r') | bytesOf(word, '\n') | bytesOf(word, '@');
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
