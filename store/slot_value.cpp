#include "store/slot_value.h"

#include <algorithm>

#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "store/utf8.h"

namespace harumo {

Slot slotFromValue(std::string_view value) {
    value = value.substr(0, value.find('\0'));
    if (value.empty())
        return Slot{};
    const std::size_t flagLength = codePointAt(value, 0).length;
    std::string_view rest = value.substr(flagLength);
    if (rest.starts_with(SPACE_MARKER)) {
        rest.remove_prefix(SPACE_MARKER.size());
    } else {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
    return Slot{decodeLineBreaks(rest), stateFromFlag(value.substr(0, flagLength))};
}

void appendSlotValue(std::string& out, LockState lock, std::string_view text) {
    out += flagOf(lock);
    if (text.starts_with(' ') || text.starts_with(SPACE_MARKER))
        out += SPACE_MARKER;
    appendEncodedLineBreaks(out, text);
}

}  // namespace harumo
