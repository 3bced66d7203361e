#pragma once

namespace harumo {

// The room that a desktop's title bar takes beside the title, in lines of the title's font:
// desktops centre the title, so the icon and the buttons on its wider side (up to three, each
// about a line and a half wide with its spacing) are matched by as much empty room on the other.
inline constexpr int TITLE_BAR_ROOM_LINES = 8;

// How wide a window must be at least for its title bar to show the whole title, given the
// title's width and the line height of its font.
constexpr int widthForWholeTitle(int titleWidth, int lineHeight) {
    return titleWidth + TITLE_BAR_ROOM_LINES * lineHeight;
}

}  // namespace harumo
