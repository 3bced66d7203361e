#pragma once

#include <windows.h>

namespace harumo::win32 {

// The handle of a window this program created, destroyed with its owner unless the system has
// destroyed the window first. The window procedure hands it over at WM_NCCREATE and takes it
// back at WM_NCDESTROY, so the handle is good for every message in between, including those
// that destroying the window sends.
class OwnedWindow {
public:
    OwnedWindow() = default;
    ~OwnedWindow() { destroy(); }
    OwnedWindow(const OwnedWindow&) = delete;
    OwnedWindow& operator=(const OwnedWindow&) = delete;

    void adopt(HWND window) { window_ = window; }  // WM_NCCREATE
    void forget() { window_ = nullptr; }           // WM_NCDESTROY: nothing is left to destroy
    void destroy() {
        if (window_ != nullptr) {
            DestroyWindow(window_);  // WM_NCDESTROY forgets the handle on the way
        }
    }

    // Reads as the handle, the way the API's calls take it.
    operator HWND() const { return window_; }  // NOLINT(google-explicit-constructor)

private:
    HWND window_ = nullptr;
};

}  // namespace harumo::win32
