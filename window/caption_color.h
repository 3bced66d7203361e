#pragma once

#include "store/slot_board.h"

namespace harumo {

// An enabled caption is black in both windows, whatever the desktop's theme: black reads on all
// three row colours, where a dark theme's light button text would vanish on light grey.
inline constexpr Colorref ENABLED_CAPTION_COLOR = 0x000000;

// A disabled caption is a deep shade of its own back colour: readable on red as on light green,
// and plainly not the black of a button that answers. A fixed grey nearly vanishes on red.
constexpr Colorref disabledCaptionColor(Colorref back) {
    const Rgb c = rgbOf(back);
    return Colorref{c.red / 3u} | Colorref{c.green / 3u} << 8 | Colorref{c.blue / 3u} << 16;
}

static_assert(disabledCaptionColor(COLOR_RED) == 0x000055);
static_assert(disabledCaptionColor(COLOR_GREEN) == 0x2A552A);

}  // namespace harumo
