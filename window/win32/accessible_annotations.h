#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

struct IAccPropServices;

namespace harumo::win32 {

// What a control sends the window it belongs to when an accessibility client asks it for its
// object (WM_GETOBJECT), before the system answers the client.
inline constexpr UINT ACCESSIBLE_OBJECT_ASKED = WM_APP + 0x12;
void tellAccessibleObjectAsked(HWND control);

// What a screen reader is told about a control beyond what the system finds out itself: a
// button's window text stays its caption, the name says what it does to which slot. Where the
// system offers no annotation service, the controls keep the names the system gives them.
//
// Most starts never meet a screen reader, so the service (and the libraries it loads) waits for
// the first client that asks for an object: until then the annotations are only kept, and that
// first request hands them all over before the client reads any.
class AccessibleAnnotations {
public:
    AccessibleAnnotations() = default;
    ~AccessibleAnnotations();
    AccessibleAnnotations(const AccessibleAnnotations&) = delete;
    AccessibleAnnotations& operator=(const AccessibleAnnotations&) = delete;

    void setName(HWND control, std::wstring_view name);
    void setDescription(HWND control, std::wstring_view description);
    // A container of controls, told apart from a nameless client area.
    void setGroupRole(HWND container);
    // Before the control is destroyed: the service keeps annotations until told otherwise.
    void forget(HWND control);

    // An accessibility client has asked for an object: from now on every annotation goes to the
    // service at once.
    void onClientAsked();

private:
    enum class Property { Name, Description, GroupRole };
    void set(HWND control, Property property, std::wstring_view value);
    void handOver(HWND control, Property property, const std::wstring& value) const;

    bool clientAsked_ = false;
    std::map<std::pair<HWND, Property>, std::wstring> kept_;  // until a client asks
    IAccPropServices* services_ = nullptr;
    bool comStarted_ = false;
};

}  // namespace harumo::win32
