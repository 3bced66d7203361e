#pragma once

#include <string_view>

#include "store/result.h"

namespace harumo::win32 {

// A failure of the last Windows call: what was being done, with the system's own message for
// GetLastError().
Result systemFailure(std::string_view what);

}  // namespace harumo::win32
