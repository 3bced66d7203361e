#pragma once

#include <windows.h>

#include <chrono>
#include <string_view>

#include "store/result.h"
#include "window/window_ui.h"

namespace harumo::win32 {

using ClipboardDeadline = std::chrono::steady_clock::time_point;

// The system clipboard's plain text. Both directions wait while another program keeps the
// clipboard open, up to openBy, and then give up and change nothing.
Result putClipboardText(HWND owner, std::string_view utf8, ClipboardDeadline openBy);
ClipboardRead getClipboardText(HWND owner, ClipboardDeadline openBy);

}  // namespace harumo::win32
