#include "window/tray_hider.h"

#include <utility>

namespace harumo {

void TrayHider::onTrayButtonClick() {
    if (place_ == WindowPlace::InTray) {
        return;
    }
    static_cast<void>(hideIntoTray());
}

void TrayHider::onMinimize() {
    if (place_ == WindowPlace::InTray) {
        return;
    }
    if (!hideIntoTray()) {
        ui_.showWindow();  // minimised, without a taskbar button, it could not be found again
    }
}

TrayHoverUi& noTrayHover() {
    struct NoHover final : TrayHoverUi {
        void startTrayHoverTimer(std::chrono::milliseconds) override {}
    };
    static NoHover none;
    return none;
}

void TrayHider::onTrayIconActivity() {
    if (place_ == WindowPlace::InTray && !menuOpen_) {
        comeBack();
    }
    ui_.runPendingEvents();
}

void TrayHider::onTrayIconPass() {
    if (place_ != WindowPlace::InTray || menuOpen_ || hoverPending_) {
        return;
    }
    hoverPending_ = true;
    hover_.startTrayHoverTimer(TRAY_HOVER_DELAY);
}

void TrayHider::onTrayHoverTimer() {
    if (!std::exchange(hoverPending_, false)) {
        return;  // asked for during an earlier stay in the tray, which has ended since
    }
    if (place_ == WindowPlace::InTray && !menuOpen_) {
        comeBack();
    }
}

void TrayHider::onShowRequest() {
    if (place_ == WindowPlace::InTray) {
        comeBack();
    }
}

void TrayHider::onBackgroundMouseMove(MouseButtons held) {
    if (held.left && !held.right && !held.middle) {
        ui_.runPendingEvents();
    }
}

void TrayHider::onTrayIconCheck() {
    if (place_ == WindowPlace::InTray && ui_.trayIconDocked() == TrayIcon::NotShown) {
        comeBack();
    }
}

void TrayHider::onTrayGone() {
    if (place_ == WindowPlace::InTray) {
        comeBack();
    }
}

void TrayHider::onTrayStarted() {
    if (place_ == WindowPlace::InTray) {
        putIconUpAgain();
    }
}

void TrayHider::onClose() {
    ui_.removeTrayIcon();
}

// A close can come while the window is in the tray (a window manager's or another program's
// request); without its icon again the window could never be brought back.
void TrayHider::onCloseCancelled() {
    if (place_ == WindowPlace::InTray) {
        putIconUpAgain();
    }
}

// The icon goes up first: a window hidden without one could never be brought back.
bool TrayHider::hideIntoTray() {
    switch (ui_.showTrayIcon()) {
        case TrayIcon::Shown:
            ui_.hideWindow();
            place_ = WindowPlace::InTray;
            ui_.startTrayIconCheck(TRAY_ICON_GRACE);
            return true;
        case TrayIcon::NotShown:
            return false;
    }
    return false;
}

void TrayHider::putIconUpAgain() {
    switch (ui_.showTrayIcon()) {
        case TrayIcon::Shown:
            ui_.startTrayIconCheck(TRAY_ICON_GRACE);
            break;
        case TrayIcon::NotShown:
            comeBack();
            break;
    }
}

void TrayHider::comeBack() {
    ui_.showWindow();
    ui_.removeTrayIcon();
    place_ = WindowPlace::Shown;
    // A move reported while the window was coming back belongs to the icon just removed.
    hoverPending_ = false;
}

}  // namespace harumo
