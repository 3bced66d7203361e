#pragma once

#include <string_view>

#include "store/result.h"
#include "store/slot_board.h"
#include "window/window_ui.h"

namespace harumo::qt {

// The desktop's real clipboard: the X11 CLIPBOARD selection, or Wayland's.
Result putClipboardText(SlotBoard::SharedText utf8);
ClipboardRead getClipboardText();

// A close or a quit signal has come while a paste may wait for the clipboard's owner: the wait
// then ends within the paste's usual limit, without the time that a large text still arriving
// would earn, so that an owner that sends without end cannot hold up the close, and one about to
// answer still gets its text in. Harmless when no paste waits.
void noteCloseDuringClipboardWait();

}  // namespace harumo::qt
