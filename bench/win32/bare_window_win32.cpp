// The Windows start-up baseline: a tool window with harumo's styles and client size, green, that
// draws one Latin and one Japanese label with the desktop's message font: the least a window
// that shows slots must pay on Windows.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

#include "window/layout.h"

namespace {

constexpr DWORD STYLE = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD EX_STYLE = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

HFONT messageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

void paint(HWND window, HFONT font) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    const HBRUSH green = CreateSolidBrush(RGB(0x80, 0xFF, 0x80));
    RECT client{};
    GetClientRect(window, &client);
    FillRect(dc, &client, green);
    DeleteObject(green);
    const HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 2, 2, L"C", 1);
    TextOutW(dc, 20, 2, L"\u30B9\u30ED\u30C3\u30C8 1", 6);
    SelectObject(dc, old);
    EndPaint(window, &paint);
}

HFONT font = nullptr;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            paint(window, font);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    font = messageFont();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);
    const harumo::Place client = harumo::toPixels(harumo::CLIENT_AREA);
    RECT outer{0, 0, client.width, client.height};
    AdjustWindowRectEx(&outer, STYLE, FALSE, EX_STYLE);
    const HWND window = CreateWindowExW(
        EX_STYLE, windowClass.lpszClassName, L"bare window", STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
        outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return 0;
}
