#pragma once

#include <algorithm>
#include <cstddef>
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

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace harumo
