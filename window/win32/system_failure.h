#pragma once

#include <windows.h>

#include <string_view>

#include "store/result.h"

namespace harumo::win32 {

// A failure of the last Windows call: what was being done, with the system's own message for
// GetLastError().
Result systemFailure(std::string_view what);
// The same where the user reads it: what was being done, from the string tables (resource_ids.h).
Result shownSystemFailure(UINT what);

}  // namespace harumo::win32
