#pragma once

#include <windows.h>

#include <string_view>

#include "window/window_ui.h"

namespace harumo::win32 {

// Asks what to do after a failed save: try again, quit without saving, or keep running.
SaveFailureChoice askAfterFailedSave(HWND owner, std::string_view path, std::string_view reason);

}  // namespace harumo::win32
