#pragma once

#include <windows.h>

#include <string_view>

#include "store/result.h"
#include "window/window_ui.h"

namespace harumo::win32 {

// The system clipboard's plain text. Both directions give up when another program keeps the
// clipboard open for longer than a short wait, and then change nothing.
Result putClipboardText(HWND owner, std::string_view utf8);
ClipboardRead getClipboardText(HWND owner);

}  // namespace harumo::win32
