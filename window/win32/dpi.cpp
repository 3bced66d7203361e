#include "window/win32/dpi.h"

#include <utility>

namespace harumo::win32 {

namespace {

// Functions of Windows 8.1 and 10, looked up at run time so that the program also starts on older
// systems.
template <typename Function>
Function functionOf(HMODULE module, const char* name) {
    if (module == nullptr) {
        return nullptr;
    }
    // Through void (*)(), which converts to any function pointer without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

template <typename Function>
Function user32Function(const char* name) {
    return functionOf<Function>(GetModuleHandleW(L"user32.dll"), name);
}

// The system's own library, from the system folder only; loaded once and kept for the run.
HMODULE shcore() {
    static const HMODULE module =
        LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return module;
}

constexpr int MDT_EFFECTIVE_DPI_VALUE = 0;  // MONITOR_DPI_TYPE's MDT_EFFECTIVE_DPI
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

struct MonitorList {
    std::vector<Monitor> found;
    GetDpiForMonitorFunction dpiForMonitor;
    UINT fallbackDpi;
};

ScreenRect rectOf(const RECT& rect) {
    return ScreenRect{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    auto& monitors = *reinterpret_cast<MonitorList*>(list);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info) == 0) {
        return TRUE;
    }
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (monitors.dpiForMonitor == nullptr ||
        FAILED(monitors.dpiForMonitor(monitor, MDT_EFFECTIVE_DPI_VALUE, &dpiX, &dpiY)) ||
        dpiY == 0) {
        dpiY = monitors.fallbackDpi;
    }
    monitors.found.push_back(
        Monitor{rectOf(info.rcMonitor), rectOf(info.rcWork), static_cast<int>(dpiY)});
    return TRUE;
}

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

int scale(int pixels, UINT dpi) {
    return MulDiv(pixels, static_cast<int>(dpi), static_cast<int>(BASE_DPI));
}

}  // namespace

UINT dpiOf(HWND window) {
    const auto getDpiForWindow = user32Function<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) {
            return dpi;
        }
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : BASE_DPI;
}

std::vector<Monitor> monitors(HWND window) {
    MonitorList list{
        {}, functionOf<GetDpiForMonitorFunction>(shcore(), "GetDpiForMonitor"), dpiOf(window)};
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&list));
    return std::move(list.found);
}

Place scaled(Place twips, UINT dpi) {
    const Place pixels = toPixels(twips);
    return Place{scale(pixels.left, dpi), scale(pixels.top, dpi), scale(pixels.width, dpi),
                 scale(pixels.height, dpi)};
}

SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
    const auto adjustForDpi = user32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    RECT rect{0, 0, client.cx, client.cy};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&rect, style, FALSE, exStyle, dpi);
    } else {
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace harumo::win32
