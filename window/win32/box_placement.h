#pragma once

#include <windows.h>

#include <optional>

namespace harumo::win32 {

// While one lives, the next message box that its thread opens stands beside the window, on the
// side with room, rather than where the system centres it. A box cannot be placed through its
// own call: the placing is done by a hook on the thread as the box is about to be activated,
// once it has its size. Nothing is placed without a window rectangle.
class BoxBesideWindow {
public:
    explicit BoxBesideWindow(std::optional<RECT> window);
    ~BoxBesideWindow();
    BoxBesideWindow(const BoxBesideWindow&) = delete;
    BoxBesideWindow& operator=(const BoxBesideWindow&) = delete;

private:
    HHOOK hook_ = nullptr;
};

// Moves a dialog that hangs over its monitor's edge, as one centred on a window near that edge
// does, back whole onto the monitor's work area.
void keepOnItsScreen(HWND dialog);

}  // namespace harumo::win32
