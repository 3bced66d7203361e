#pragma once

#include <cstddef>
#include <string_view>

namespace harumo {

// Bytes of the line break that starts at text[pos]: 2 for CR LF, 1 for a lone CR or LF, 0 for
// none. pos must be inside text.
inline std::size_t lineBreakAt(std::string_view text, std::size_t pos) {
    if (text[pos] == '\n') {
        return 1;
    }
    if (text[pos] != '\r') {
        return 0;
    }
    return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
}

}  // namespace harumo
