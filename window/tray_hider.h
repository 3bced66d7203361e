#pragma once

#include <string_view>

#include "window/window_ui.h"

namespace harumo {

// Mouse buttons as a bit set, the way the window's mouse-move event reports them.
enum class MouseButtons : unsigned { None = 0, Left = 1, Right = 2, Middle = 4 };

constexpr MouseButtons operator|(MouseButtons a, MouseButtons b) {
    return static_cast<MouseButtons>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class WindowPlace { Shown, InTray };

inline constexpr unsigned TRAY_ICON_ID = 1;
inline constexpr unsigned TRAY_CALLBACK_MESSAGE = 0x0200;  // WM_MOUSEMOVE
inline constexpr std::string_view TRAY_TIP = "ハルモ";

// The thin button hides the window into the tray; pointer activity over the icon brings it back.
class TrayHider {
public:
    explicit TrayHider(WindowUi& ui) : ui_{ui} {}

    void onTrayButtonClick();
    void onBackgroundMouseMove(MouseButtons buttons);  // tray reports arrive as Left alone
    void onShowRequest();                              // out of the tray, if it is there
    void onClose();                                    // removes the icon, shown or not
    void onCloseCancelled();  // the program keeps running: a hidden window gets its icon back

    WindowPlace place() const { return place_; }

private:
    WindowUi& ui_;
    WindowPlace place_ = WindowPlace::Shown;
};

}  // namespace harumo
