#include "store/slot_value.h"

#include <algorithm>
#include <utility>

#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "store/utf8.h"

namespace harumo {

std::optional<Slot> slotFromUtf8Value(std::string_view value) {
    if (value.empty() || value.front() == '\0')
        return isValidUtf8(value) ? std::optional{Slot{}} : std::nullopt;
    const CodePoint flag = codePointAt(value, 0);
    if (!flag.valid)
        return std::nullopt;
    std::string_view rest = value.substr(flag.length);
    if (rest.starts_with(SPACE_MARKER)) {
        rest.remove_prefix(SPACE_MARKER.size());
    } else {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
    Slot slot{{}, stateFromFlag(value.substr(0, flag.length))};
    if (!appendDecodedUtf8(slot.text, rest))
        return std::nullopt;
    return slot;
}

Slot slotFromValue(std::string_view value) {
    if (std::optional<Slot> slot = slotFromUtf8Value(value))
        return std::move(*slot);
    return slotFromUtf8Value(validUtf8Of(value)).value_or(Slot{});
}

void appendSlotValue(std::string& out, LockState lock, std::string_view text) {
    out.reserve(out.size() + text.size() + text.size() / 8 + SPACE_MARKER.size() + 1);
    putSlotValue(lock, text, [&](std::string_view piece) { out += piece; });
}

}  // namespace harumo
