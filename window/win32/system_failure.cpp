#include "window/win32/system_failure.h"

#include <windows.h>

#include <string>

#include "store/win32_text.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

Result systemFailure(std::string_view what) {
    return Result::failure(std::string{what} + ": " + systemErrorText(GetLastError()));
}

Result shownSystemFailure(UINT what) {
    const DWORD error = GetLastError();  // before loading the words, which may set another
    return Result::failure(uiString(what) + ": " + systemErrorText(error));
}

}  // namespace harumo::win32
