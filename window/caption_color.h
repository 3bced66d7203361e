#pragma once

#include "store/slot_board.h"

namespace harumo {

// An enabled caption is black in both windows, whatever the desktop's theme: black reads on all
// three row colours, where a dark theme's light button text would vanish on light grey.
inline constexpr Colorref ENABLED_CAPTION_COLOR = 0x000000;

// A disabled caption is etched, as the desktop's own disabled buttons were: a half shade of its
// own back colour over a white copy of it one pixel below and to the right. It stays readable on
// red as on light green, yet reads as no black caption of a button that answers does: a deep
// shade alone (#550000 on red) was taken for an enabled P.
constexpr Colorref disabledCaptionColor(Colorref back) {
    const Rgb c = rgbOf(back);
    return Colorref{c.red / 2u} | Colorref{c.green / 2u} << 8 | Colorref{c.blue / 2u} << 16;
}
inline constexpr Colorref DISABLED_ETCH_COLOR = 0xFFFFFF;
inline constexpr int DISABLED_ETCH_OFFSET = 1;  // pixels right and down

static_assert(disabledCaptionColor(COLOR_RED) == 0x00007F);
static_assert(disabledCaptionColor(COLOR_GREEN) == 0x407F40);

// The keyboard focus is a dotted black ring a pixel wide, two pixels inside the button's edge:
// at least 5:1 against each of the three row colours, where a ring in a shade of the back colour
// all but vanished on red.
inline constexpr Colorref FOCUS_RING_COLOR = 0x000000;
inline constexpr int FOCUS_RING_INSET = 2;

}  // namespace harumo
