// Holds Wine's session open for a whole measurement, as the shell does on Windows: while no
// program runs, Wine ends its desktop and its services a moment later and starts them again with
// the next program, which would charge a start that follows a pause (such as the writing of a
// large slot file) with a second or so that no start on Windows pays. It shows nothing and waits
// until it is ended.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // A window that only receives messages ties the program to the desktop without being shown.
    CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
