#pragma once

#include "window/key_map.h"

class QKeyEvent;

namespace harumo::qt {

// A Qt key event in the window's own terms (window/key_map.h).
KeyPress keyPressOf(const QKeyEvent& event);

}  // namespace harumo::qt
