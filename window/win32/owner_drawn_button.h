#pragma once

#include <windows.h>

#include "store/slot_board.h"

namespace harumo::win32 {

enum class FocusCues { Hidden, Shown };

// Draws a BS_OWNERDRAW button the way a push button looks, on the given back colour in every
// state; a disabled button's caption is greyed on that same colour. The focus rectangle shows
// only with FocusCues::Shown, and where the system does not hide the window's cues.
void drawButton(const DRAWITEMSTRUCT& item, Colorref backColor, FocusCues cues);

}  // namespace harumo::win32
