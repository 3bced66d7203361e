#pragma once

#include <windows.h>

#include "store/slot_board.h"

namespace harumo::win32 {

// Draws a BS_OWNERDRAW button the way a push button looks, on the given back colour in every
// state; a disabled button's caption is greyed on that same colour.
void drawButton(const DRAWITEMSTRUCT& item, Colorref backColor);

}  // namespace harumo::win32
