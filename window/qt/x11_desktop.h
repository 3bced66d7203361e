#pragma once

class QWidget;

namespace harumo::qt {

// The few X11 requests that Qt has no API for. Elsewhere (Wayland) they do nothing.

// Asks the window manager to give the window no taskbar button. Call it while the window is not
// mapped: a window manager reads the state at map time and may drop it when the window is hidden.
void leaveOutOfTaskbar(QWidget& window);

enum class SelectionOwner { Present, Absent, Unknown };

// Whether some program holds the CLIPBOARD selection. Qt reports a silent owner and an empty
// clipboard alike, as no formats at all; this tells them apart.
SelectionOwner clipboardOwner();

}  // namespace harumo::qt
