#pragma once

#include <optional>
#include <span>

#include "store/slot_file.h"

namespace harumo {

struct ScreenRect {  // a screen's area for windows, in the same pixels as the position
    int left;
    int top;
    int width;
    int height;
};

// How much of the window's top band, where its title bar is, must lie on one screen for the user
// to see it and drag it back: a piece of its title and a grip's height.
inline constexpr int TITLE_BAND_HEIGHT = 16;
inline constexpr int MIN_VISIBLE_TITLE_WIDTH = 48;

// The kept position when the window placed there shows enough of its title bar on some screen;
// nothing (the toolkit's default placement) when no screen shows it any more, as when the
// monitor it was on has gone.
std::optional<WindowPosition> reachablePosition(std::optional<WindowPosition> kept, int windowWidth,
                                                std::span<const ScreenRect> screens);

// A window of that size at that place, moved as little as shows it whole on the screen; its
// top-left corner stays on the screen where the screen is too small for it.
WindowPosition keptOnScreen(WindowPosition at, int width, int height, const ScreenRect& screen);

// Where a note about the window goes, of the size given: right of the window, or left of it where
// the screen has no room there, at the window's top; kept on the screen either way, so that the
// note never covers the rows the user may want to reach meanwhile.
WindowPosition besideWindow(const ScreenRect& window, int noteWidth, int noteHeight,
                            const ScreenRect& screen);

// Where a window with no kept place opens when the program must know that place before the
// window shows, as a question beside it at start must: in the middle of the screen, where
// desktops commonly open a new window. Its corner stays on the screen however large it is.
WindowPosition centredOn(const ScreenRect& screen, int width, int height);

}  // namespace harumo
