#pragma once

class QWidget;

namespace harumo::qt {

// The few X11 requests that Qt has no API for. Elsewhere (Wayland) they do nothing.

// Asks the window manager to give the window no taskbar button. Call it while the window is not
// mapped: a window manager reads the state at map time and may drop it when the window is hidden.
void leaveOutOfTaskbar(QWidget& window);

}  // namespace harumo::qt
