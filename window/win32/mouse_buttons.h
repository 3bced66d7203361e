#pragma once

#include <windows.h>

#include "window/tray_hider.h"

namespace harumo::win32 {

// The button state of a WM_MOUSEMOVE. A tray report carries the icon's identifier there, which
// reads as the left button alone.
MouseButtons mouseButtonsOf(WPARAM keys);

}  // namespace harumo::win32
