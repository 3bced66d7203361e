#pragma once

#include <windows.h>

#include "window/key_map.h"

namespace harumo::win32 {

// A WM_KEYDOWN in the window's own terms (window/key_map.h), with the modifiers held now.
KeyPress keyPressOf(WPARAM virtualKey, LPARAM keyData);
// A WM_CHAR: the character a key typed. A half of a character beyond the first plane types none.
KeyPress charPressOf(WPARAM character, LPARAM keyData);

}  // namespace harumo::win32
