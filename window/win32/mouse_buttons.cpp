#include "window/win32/mouse_buttons.h"

namespace harumo::win32 {

MouseButtons mouseButtonsOf(WPARAM keys) {
    MouseButtons buttons = MouseButtons::None;
    if ((keys & MK_LBUTTON) != 0) {
        buttons = buttons | MouseButtons::Left;
    }
    if ((keys & MK_RBUTTON) != 0) {
        buttons = buttons | MouseButtons::Right;
    }
    if ((keys & MK_MBUTTON) != 0) {
        buttons = buttons | MouseButtons::Middle;
    }
    return buttons;
}

}  // namespace harumo::win32
