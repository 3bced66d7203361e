#pragma once

#include <chrono>
#include <string_view>

#include "window/window_ui.h"

namespace harumo {

// The mouse buttons held during a pointer move over the window.
struct MouseButtons {
    bool left = false;
    bool right = false;
    bool middle = false;
};

enum class WindowPlace { Shown, InTray };

inline constexpr std::string_view TRAY_TIP = "ハルモ";
// How long a tray may take to show an icon it was given before the window comes back by itself:
// a tray that takes icons and never shows them would otherwise keep the window out of reach.
inline constexpr std::chrono::milliseconds TRAY_ICON_GRACE{2000};

// Keeps the window reachable: in the tray only while an icon there can bring it back, shown
// otherwise. The thin button and a minimise hide it into the tray; any pointer report from the
// icon, an icon the tray never shows and a tray that goes away bring it back.
class TrayHider {
public:
    explicit TrayHider(WindowUi& ui) : ui_{ui} {}

    void onTrayButtonClick();
    // A window manager or another program minimised the window, which has no taskbar button to
    // come back from: it goes into the tray, or where there is none it is restored at once.
    void onMinimize();
    void onTrayIconActivity();  // any pointer report from the icon: moves, clicks, the wheel
    void onBackgroundMouseMove(MouseButtons held);
    void onTrayIconCheck();   // TRAY_ICON_GRACE after the icon was put up
    void onTrayGone();        // the tray host ended: it took the icon with it
    void onTrayStarted();     // a tray started (again); it knows no icon of this program
    void onShowRequest();     // out of the tray, if it is there
    void onClose();           // removes the icon, shown or not
    void onCloseCancelled();  // the program keeps running: a hidden window gets its icon back

    WindowPlace place() const { return place_; }

private:
    bool hideIntoTray();
    void putIconUpAgain();
    void comeBack();

    WindowUi& ui_;
    WindowPlace place_ = WindowPlace::Shown;
};

}  // namespace harumo
