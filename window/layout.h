#pragma once

#include "store/slot_board.h"

namespace harumo {

// Control positions are designed in twips; pixels are at 96 dots per inch.
inline constexpr int TWIPS_PER_PIXEL = 15;

struct Place {  // left, top, width, height, relative to the parent
    int left;
    int top;
    int width;
    int height;
    bool operator==(const Place&) const = default;
};

constexpr Place toPixels(Place twips) {
    return Place{twips.left / TWIPS_PER_PIXEL, twips.top / TWIPS_PER_PIXEL,
                 twips.width / TWIPS_PER_PIXEL, twips.height / TWIPS_PER_PIXEL};
}

inline constexpr Place CLIENT_AREA{0, 0, 2745, 5790};      // the window's client area
inline constexpr Place COMMAND2_PLACE{0, 0, 135, 4815};    // thin tray button, left edge
inline constexpr Place TEXT2_PLACE{0, 4815, 2775, 975};    // scratch box, bottom
inline constexpr Place COMC_PLACE{0, 0, 255, 255};         // in Frame1: lock button
inline constexpr Place COMMAND1_PLACE{240, 0, 2175, 255};  // in Frame1: copy button
inline constexpr Place COMP_PLACE{2400, 0, 255, 255};      // in Frame1: paste button
inline constexpr int FRAME1_LEFT = 120;
inline constexpr int FRAME1_PITCH = 240;
inline constexpr int FRAME1_WIDTH = 5055;
inline constexpr int FRAME1_HEIGHT = 255;

constexpr Place frame1Place(SlotIndex n) {
    return Place{FRAME1_LEFT, FRAME1_PITCH * n, FRAME1_WIDTH, FRAME1_HEIGHT};
}

}  // namespace harumo
