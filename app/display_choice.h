#pragma once

#include <optional>

namespace harumo {

// Staying above other windows needs X11: a Wayland compositor gives clients no say in stacking.
// Where XWayland runs beside the compositor, it is used, unless the user picked a platform.
void preferX11(int argc, char** argv);

// Qt will open its window on X11: the platform chosen, or no Wayland display to prefer.
bool x11Chosen(int argc, char** argv);

// A start with no display to open the window on says so in one line, in the user's language,
// and returns the exit code; nothing where the window can open.
std::optional<int> endWithoutDisplay(int argc, char** argv);

}  // namespace harumo
