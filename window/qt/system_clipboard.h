#pragma once

#include <string_view>

#include "store/result.h"
#include "window/window_ui.h"

namespace harumo::qt {

// The desktop's real clipboard: the X11 CLIPBOARD selection, or Wayland's.
Result putClipboardText(std::string_view utf8);
ClipboardRead getClipboardText();

}  // namespace harumo::qt
