#pragma once

#include <windows.h>

#include "store/result.h"

namespace harumo::win32 {

inline constexpr const wchar_t* FORM1_CLASS = L"HarumoForm1";
inline constexpr const wchar_t* FRAME1_CLASS = L"HarumoFrame1";

// Registers the window's class and the row containers' class for this process.
Result registerWindowClasses(HINSTANCE instance, WNDPROC form1Procedure, HICON icon);

}  // namespace harumo::win32
