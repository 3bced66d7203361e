#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "store/slot_board.h"

namespace harumo::win32 {

// The window that edits a slot's whole text, modal to owner: Return types a line break,
// Ctrl+Return or OK puts the text into the slot, Escape or Cancel leaves it alone. Texts of any
// length (EM_SETLIMITTEXT). The text is UTF-8; what comes back has CR LF line breaks.
std::optional<std::string> editSlotTextModally(HINSTANCE instance, HWND owner, SlotIndex n,
                                               const std::string& text, HFONT font);

}  // namespace harumo::win32
