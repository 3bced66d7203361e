#pragma once

#include <string>

#include "window/key_chord.h"

namespace harumo {

// The chord as a desktop's global shortcuts service takes a preferred trigger: the modifiers
// CTRL, ALT, SHIFT and LOGO, then the key's keysym name, joined by "+" ("CTRL+ALT+Insert").
std::string shortcutTrigger(const KeyChord& chord);

}  // namespace harumo
