#pragma once

#include <chrono>

namespace harumo {

enum class TrayIcon { Shown, NotShown };

// The tray icon, and the window's going into it and coming back.
class TrayUi {
public:
    virtual void hideWindow() = 0;
    virtual void showWindow() = 0;
    virtual void raiseWindow() = 0;       // above the others, with the keyboard focus
    virtual TrayIcon showTrayIcon() = 0;  // NotShown where the desktop has no tray
    virtual void removeTrayIcon() = 0;    // harmless when no icon is shown
    // Whether the tray shows the icon by now: a tray can take an icon and never show it.
    virtual TrayIcon trayIconDocked() = 0;
    // Starts, or starts again, the one timer after which MainWindow::onTrayIconCheck() runs.
    virtual void startTrayIconCheck(std::chrono::milliseconds delay) = 0;
    virtual void runPendingEvents() = 0;  // one pass of the event queue

protected:
    ~TrayUi() = default;
};

}  // namespace harumo
