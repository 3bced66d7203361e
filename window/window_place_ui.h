#pragma once

#include <optional>
#include <vector>

#include "window/window_position.h"

namespace harumo {

enum class Topmost { On, Off };

// Where the window is, on which screens, and whether it stays above the others.
class WindowPlaceUi {
public:
    virtual void setTopmost(Topmost topmost) = 0;
    // Where the window's frame is, in pixels at 96 dots per inch on the virtual screen; nothing
    // where the desktop does not say (Wayland).
    virtual std::optional<WindowPosition> windowPosition() = 0;
    virtual int windowWidth() = 0;  // of the frame, in the same pixels
    // The screens' areas for windows now, in the same pixels.
    virtual std::vector<ScreenRect> screens() = 0;
    virtual void moveWindow(WindowPosition position) = 0;

protected:
    ~WindowPlaceUi() = default;
};

}  // namespace harumo
