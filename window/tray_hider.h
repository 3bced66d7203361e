#pragma once

#include <chrono>
#include <string_view>

#include "window/tray_ui.h"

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
// How long the pointer may be over the icon before the window comes back, where the tray reports
// the pointer's every move: time for a right click to find the icon and its menu.
inline constexpr std::chrono::milliseconds TRAY_HOVER_DELAY{500};

// The tray icon's menu, in this order.
enum class TrayMenuChoice { Show, Quit };

// A toolkit whose tray reports each move of the pointer over the icon asks for this timer, after
// which TrayHider::onTrayHoverTimer() runs; a new request while one runs is ignored.
class TrayHoverUi {
public:
    virtual void startTrayHoverTimer(std::chrono::milliseconds delay) = 0;

protected:
    ~TrayHoverUi() = default;
};

// For a toolkit whose tray reports no moves.
TrayHoverUi& noTrayHover();

// Keeps the window reachable: in the tray only while an icon there can bring it back, shown
// otherwise. The thin button and a minimise hide it into the tray; any pointer report from the
// icon, an icon the tray never shows and a tray that goes away bring it back.
class TrayHider {
public:
    explicit TrayHider(TrayUi& ui, TrayHoverUi& hover = noTrayHover()) : ui_{ui}, hover_{hover} {}

    void onTrayButtonClick();
    // A window manager or another program minimised the window, which has no taskbar button to
    // come back from: it goes into the tray, or where there is none it is restored at once.
    void onMinimize();
    void onTrayIconActivity();  // a pointer report from the icon: clicks, the wheel, a rest
    void onTrayIconPass();      // the pointer moved over the icon
    void onTrayHoverTimer();    // TRAY_HOVER_DELAY after the pointer came over the icon
    // While the icon's menu is open the icon stays, whatever the pointer does, and the window
    // stays where it is until a choice says otherwise.
    void onTrayMenuOpened() { menuOpen_ = true; }
    void onTrayMenuClosed() { menuOpen_ = false; }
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

    TrayUi& ui_;
    TrayHoverUi& hover_;
    WindowPlace place_ = WindowPlace::Shown;
    bool menuOpen_ = false;
    bool hoverPending_ = false;
};

}  // namespace harumo
