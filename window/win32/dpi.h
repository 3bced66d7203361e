#pragma once

#include <windows.h>

#include <vector>

#include "window/base_pixels.h"
#include "window/layout.h"

namespace harumo::win32 {

inline constexpr UINT BASE_DPI = 96;

// The DPI of the monitor the window is on; the system's where Windows cannot tell per window.
UINT dpiOf(HWND window);

// Every monitor with its own DPI, for converting places with the DPI of the monitor that holds
// them; where Windows cannot tell a monitor's DPI, the window's.
std::vector<Monitor> monitors(HWND window);

// A place of the layout, in pixels for the given DPI.
Place scaled(Place twips, UINT dpi);

// The outer size of a window whose client area has the given size.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi);

}  // namespace harumo::win32
