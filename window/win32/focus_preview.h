#pragma once

#include <windows.h>
// After windows.h, which it builds on.
#include <commctrl.h>

#include <string>

namespace harumo::win32 {

// The focused slot's preview, shown below its copy button while the desktop key's choice is open:
// a tooltip of its own that the window places and shows itself, since the hover tooltip shows only
// for the button under the pointer. The tooltip belongs to the window and goes with it.
class FocusPreview {
public:
    void create(HWND owner, HINSTANCE instance);
    void show(HWND button, const std::wstring& text);
    void hide();

private:
    TTTOOLINFOW tool() const;

    HWND owner_ = nullptr;
    HWND tip_ = nullptr;
    std::wstring text_;  // the control reads from here while it shows
    bool shown_ = false;
};

}  // namespace harumo::win32
