#include "window/place_watch.h"

namespace harumo {

bool PlaceWatch::movedTo(std::optional<WindowPosition> now) {
    if (!now) {
        return false;
    }
    const bool moved = known_.has_value() && *known_ != *now;
    known_ = now;
    return moved;
}

}  // namespace harumo
