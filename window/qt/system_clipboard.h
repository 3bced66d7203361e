#pragma once

#include <string_view>

#include "store/result.h"
#include "store/slot_board.h"
#include "window/window_ui.h"

namespace harumo::qt {

// The desktop's real clipboard: the X11 CLIPBOARD selection, or Wayland's.
Result putClipboardText(SlotBoard::SharedText utf8);
ClipboardRead getClipboardText();

}  // namespace harumo::qt
