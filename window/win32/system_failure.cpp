#include "window/win32/system_failure.h"

#include <windows.h>

#include <string>

#include "store/win32_text.h"

namespace harumo::win32 {

Result systemFailure(std::string_view what) {
    return Result::failure(std::string{what} + ": " + systemErrorText(GetLastError()));
}

}  // namespace harumo::win32
