#pragma once

#include <functional>

#include "window/desktop_key.h"
#include "window/key_map.h"
#include "window/main_window.h"

namespace harumo {

// The commands of the key map that reach beyond the control they were pressed on: moving the
// focus, hiding the window, the desktop key's choice, the type-ahead and the row keys. Every
// toolkit hands them here and carries out only the press of its own control and the scratch box's
// tab.
class KeyCommands {
public:
    using Focus = std::function<void(FocusTarget)>;  // the focus moves there, by the keyboard

    KeyCommands(MainWindow& window, DesktopKey& desktopKey, Focus focus)
        : window_{window}, desktopKey_{desktopKey}, focus_{std::move(focus)} {}

    void carryOut(FocusTarget at, const KeyCommand& command);

private:
    MainWindow& window_;
    DesktopKey& desktopKey_;
    Focus focus_;
};

}  // namespace harumo
