#include "window/window_position.h"

#include <algorithm>

namespace harumo {

namespace {

int overlap(int start, int length, int otherStart, int otherLength) {
    const long long from = std::max<long long>(start, otherStart);
    const long long to = std::min<long long>(static_cast<long long>(start) + length,
                                             static_cast<long long>(otherStart) + otherLength);
    return to > from ? static_cast<int>(to - from) : 0;
}

bool showsTitle(WindowPosition position, int windowWidth, const ScreenRect& screen) {
    const int wide = overlap(position.left, windowWidth, screen.left, screen.width);
    const int high = overlap(position.top, TITLE_BAND_HEIGHT, screen.top, screen.height);
    return wide >= std::min(MIN_VISIBLE_TITLE_WIDTH, windowWidth) && high == TITLE_BAND_HEIGHT;
}

}  // namespace

std::optional<WindowPosition> reachablePosition(std::optional<WindowPosition> kept, int windowWidth,
                                                std::span<const ScreenRect> screens) {
    if (!kept) {
        return std::nullopt;
    }
    for (const ScreenRect& screen : screens) {
        if (showsTitle(*kept, windowWidth, screen)) {
            return kept;
        }
    }
    return std::nullopt;
}

WindowPosition keptOnScreen(WindowPosition at, int width, int height, const ScreenRect& screen) {
    const int right = screen.left + screen.width;
    const int bottom = screen.top + screen.height;
    return WindowPosition{std::clamp(at.left, screen.left, std::max(screen.left, right - width)),
                          std::clamp(at.top, screen.top, std::max(screen.top, bottom - height))};
}

WindowPosition besideWindow(const ScreenRect& window, int noteWidth, int noteHeight,
                            const ScreenRect& screen) {
    int left = window.left + window.width;
    if (left + noteWidth > screen.left + screen.width) {
        left = window.left - noteWidth;
    }
    return keptOnScreen({left, window.top}, noteWidth, noteHeight, screen);
}

WindowPosition centredOn(const ScreenRect& screen, int width, int height) {
    return WindowPosition{screen.left + std::max(0, (screen.width - width) / 2),
                          screen.top + std::max(0, (screen.height - height) / 2)};
}

}  // namespace harumo
