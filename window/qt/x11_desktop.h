#pragma once

#include <QPoint>
#include <optional>

#include "window/qt/xcb_connection.h"

class QWidget;

namespace harumo::qt {

// The few X11 requests that Qt has no API for. Elsewhere (Wayland) they do nothing.

// Asks the window manager to give a window no taskbar button. Made with the window, so that what
// it asks of the server is on its way while the window is built. Call apply while the window is
// not mapped: a window manager reads the state at map time and may drop it when the window is
// hidden.
class TaskbarExclusion {
public:
    TaskbarExclusion();
    void apply(QWidget& window);

private:
    AskedAtoms atoms_;  // _NET_WM_STATE, _NET_WM_STATE_SKIP_TASKBAR
};

// Where the window's frame stands on the screen, as the X server has it: the top-left corner of
// the window manager's frame around it, or of the window itself where nothing frames it. Qt's own
// idea of the frame lags behind when it has not yet learned the frame's size, and then takes the
// window's inside for its frame. Nothing where the server cannot say, where the desktop scales
// Qt's pixels, or while the window is not shown (no frame then).
std::optional<QPoint> frameOrigin(const QWidget& window);

}  // namespace harumo::qt
