#pragma once

#include <windows.h>

#include <optional>

#include "window/tray_hider.h"

namespace harumo::win32 {

// The tray icon's menu at the pointer, for the window that owns the icon; what was chosen, or
// nothing when it was closed without a choice.
std::optional<TrayMenuChoice> runTrayMenu(HWND owner);

}  // namespace harumo::win32
