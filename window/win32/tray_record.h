#pragma once

#include <windows.h>

#include <shellapi.h>

namespace harumo::win32 {

// The one notification-area record of the run: all zero until the first hide, then kept with its
// last values, so that the delete at close always has a record to name.
extern NOTIFYICONDATAA trayRecord;

void fillTrayRecord(HWND window, HICON icon);

}  // namespace harumo::win32
