#include "window/tray_hider.h"

namespace harumo {

void TrayHider::onTrayButtonClick() {
    if (place_ == WindowPlace::InTray) {
        return;
    }
    // The icon goes up first: a window hidden without one could never be brought back.
    switch (ui_.showTrayIcon()) {
        case TrayIcon::Shown:
            ui_.hideWindow();
            place_ = WindowPlace::InTray;
            break;
        case TrayIcon::NotShown:
            break;
    }
}

void TrayHider::onBackgroundMouseMove(MouseButtons buttons) {
    if (buttons != MouseButtons::Left) {
        return;
    }
    if (place_ == WindowPlace::InTray) {
        ui_.showWindow();
        ui_.removeTrayIcon();
        place_ = WindowPlace::Shown;
    }
    ui_.runPendingEvents();
}

void TrayHider::onShowRequest() {
    if (place_ == WindowPlace::InTray) {
        ui_.showWindow();
        ui_.removeTrayIcon();
        place_ = WindowPlace::Shown;
    }
}

void TrayHider::onClose() {
    ui_.removeTrayIcon();
}

// A close can come while the window is in the tray (a window manager's or another program's
// request); without its icon again the window could never be brought back.
void TrayHider::onCloseCancelled() {
    if (place_ != WindowPlace::InTray) {
        return;
    }
    switch (ui_.showTrayIcon()) {
        case TrayIcon::Shown:
            break;
        case TrayIcon::NotShown:
            ui_.showWindow();
            place_ = WindowPlace::Shown;
            break;
    }
}

}  // namespace harumo
