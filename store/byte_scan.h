#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace harumo {

// The first CR or LF at or after pos, or text.size(). Two memchr passes beat a byte loop by far on
// the long lines a slot can make.
inline std::size_t findLineBreak(std::string_view text, std::size_t pos) {
    const char* begin = text.data() + pos;
    const std::size_t rest = text.size() - pos;
    const void* lf = std::memchr(begin, '\n', rest);
    const std::size_t lfAt =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : rest;
    const void* cr = std::memchr(begin, '\r', lfAt);
    const std::size_t crAt =
        cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - begin) : lfAt;
    return pos + crAt;
}

inline bool isLineBreakByte(char c) {
    return c == '\r' || c == '\n';
}

}  // namespace harumo
