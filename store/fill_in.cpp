#include "store/fill_in.h"

#include <cstddef>
#include <vector>

namespace harumo {

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> values) {
    const std::vector<std::string_view> given{values};
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        const bool place = pattern[pos] == '%' && pos + 1 < pattern.size() &&
                           pattern[pos + 1] >= '1' && pattern[pos + 1] <= '9';
        if (!place) {
            out += pattern[pos];
            continue;
        }
        const auto number = static_cast<std::size_t>(pattern[pos + 1] - '1');
        if (number < given.size()) {
            out += given[number];
        }
        ++pos;
    }
    return out;
}

}  // namespace harumo
