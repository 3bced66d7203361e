#pragma once

#include <optional>

#include "store/slot_file.h"

namespace harumo {

// Which reports of the window's place are moves that the slot file must learn of. A toolkit may
// report a place whenever it likes: at every step of a drag, when the window is mapped or shown
// again, or only once the user lets go of the title bar.
class PlaceWatch {
public:
    // Where the window was put at start; nothing when the desktop chose its place.
    void placedAt(std::optional<WindowPosition> place) { known_ = place; }
    // Whether the window now stands somewhere else than it was known to: a place the desktop
    // chose by itself is where the window starts from, not a move; a toolkit that cannot say
    // where its window is (Wayland) never moves it.
    bool movedTo(std::optional<WindowPosition> now);
    // A place that went into the slot file: a later report of it is no move.
    void savedAt(std::optional<WindowPosition> place) { static_cast<void>(movedTo(place)); }

private:
    std::optional<WindowPosition> known_;
};

}  // namespace harumo
