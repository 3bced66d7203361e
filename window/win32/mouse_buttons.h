#pragma once

#include <windows.h>

#include "window/tray_hider.h"

namespace harumo::win32 {

// The buttons held during a WM_MOUSEMOVE, from the MK_ flags of its wParam.
MouseButtons mouseButtonsOf(WPARAM keys);

}  // namespace harumo::win32
