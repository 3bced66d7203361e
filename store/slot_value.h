#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/line_breaks.h"
#include "store/slot_board.h"

namespace harumo {

// One slot as the value of its key: the lock flag, then the text with its line breaks escaped.
// A text that begins with a space, or with the marker itself, has SPACE_MARKER put before it: a
// reader of this format takes the rest as it stands, while an older one, which drops the spaces
// after the flag, shows the marker and drops nothing.
inline constexpr std::string_view SPACE_MARKER = "@[SP]";

// The value ends at its first NUL. Its first character is the flag, whatever it is; the text
// follows, without its leading spaces unless the marker keeps them.
Slot slotFromValue(std::string_view value);
// The same for a value that may be in another encoding: none when it is not all valid UTF-8.
std::optional<Slot> slotFromUtf8Value(std::string_view value);

// The value of a slot, handed to put in pieces as putEncodedLineBreaks hands them, so that a large
// text goes straight to the file's writer.
template <typename Put>
void putSlotValue(LockState lock, std::string_view text, Put&& put) {
    put(flagOf(lock));
    if (text.starts_with(' ') || text.starts_with(SPACE_MARKER))
        put(SPACE_MARKER);
    putEncodedLineBreaks(text, put);
}

// The value of a slot, onto the end of out.
void appendSlotValue(std::string& out, LockState lock, std::string_view text);

}  // namespace harumo
