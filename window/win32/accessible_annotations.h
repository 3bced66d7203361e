#pragma once

#include <windows.h>

#include <string_view>

struct IAccPropServices;

namespace harumo::win32 {

// What a screen reader is told about a control beyond what the system finds out itself: a
// button's window text stays its caption, the name says what it does to which slot. Where the
// system offers no annotation service, the controls keep the names the system gives them.
class AccessibleAnnotations {
public:
    AccessibleAnnotations();
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    void setName(HWND control, std::wstring_view name);
    void setDescription(HWND control, std::wstring_view description);
    // A container of controls, told apart from a nameless client area.
    void setGroupRole(HWND container);
    // Before the control is destroyed: the service keeps annotations until told otherwise.
    void forget(HWND control);

private:
    IAccPropServices* services_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace harumo::win32
