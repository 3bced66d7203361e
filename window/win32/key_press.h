#pragma once

#include <windows.h>

#include "window/key_map.h"

namespace harumo::win32 {

// A WM_KEYDOWN in the window's own terms (window/key_map.h), with the modifiers held now.
KeyPress keyPressOf(WPARAM virtualKey, LPARAM keyData);

}  // namespace harumo::win32
