#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace harumo {

// The first CR or LF at or after pos, or text.size(). Slot texts break their lines every few
// dozen bytes, where a library search restarted per line costs more than a look at the next
// words; longer stretches go to memchr, which is far faster over a long line.
inline std::size_t findLineBreak(std::string_view text, std::size_t pos) {
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    constexpr std::size_t NEAR_BYTES = 128;
    const auto hasByte = [](std::uint64_t word, std::uint64_t pattern) {
        const std::uint64_t x = word ^ pattern;
        return (x - ONES) & ~x & HIGHS;
    };
    const std::size_t size = text.size();
    const std::size_t nearEnd = size - pos > NEAR_BYTES ? pos + NEAR_BYTES : size;
    while (nearEnd - pos >= 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        if (hasByte(word, ONES * '\n') | hasByte(word, ONES * '\r'))
            break;
        pos += 8;
    }
    if (nearEnd - pos >= 8) {
        while (text[pos] != '\n' && text[pos] != '\r')
            ++pos;
        return pos;
    }
    // The CR is looked for only before the LF, and the LF only a window at a time: a file whose
    // lines end in CR alone would otherwise cost a search to its very end for every line. The
    // window grows from small, so that a search never costs much more than the line it finds.
    constexpr std::size_t FIRST_WINDOW_BYTES = 256;
    constexpr std::size_t LAST_WINDOW_BYTES = std::size_t{1} << 16;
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

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace harumo
