#include "window/win32/mouse_buttons.h"

namespace harumo::win32 {

MouseButtons mouseButtonsOf(WPARAM keys) {
    return MouseButtons{.left = (keys & MK_LBUTTON) != 0,
                        .right = (keys & MK_RBUTTON) != 0,
                        .middle = (keys & MK_MBUTTON) != 0};
}

}  // namespace harumo::win32
