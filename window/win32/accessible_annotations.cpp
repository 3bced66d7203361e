#include "window/win32/accessible_annotations.h"

// The property and class identifiers are defined here, once for the program.
#include <initguid.h>

#include <oleacc.h>

#include <string>

namespace harumo::win32 {

namespace {

void setProperty(IAccPropServices* services, HWND control, const MSAAPROPID& property,
                 std::wstring_view value) {
    if (services == nullptr || control == nullptr) {
        return;
    }
    const std::wstring text{value};
    static_cast<void>(services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT),
                                               CHILDID_SELF, property, text.c_str()));
}

}  // namespace

AccessibleAnnotations::AccessibleAnnotations() {
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(started);  // S_FALSE too: every success is matched by an uninit
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services))) {
        services_ = static_cast<IAccPropServices*>(services);
    }
}

AccessibleAnnotations::~AccessibleAnnotations() {
    if (services_ != nullptr) {
        services_->Release();
    }
    if (comStarted_) {
        CoUninitialize();
    }
}

void AccessibleAnnotations::setName(HWND control, std::wstring_view name) {
    setProperty(services_, control, PROPID_ACC_NAME, name);
}

void AccessibleAnnotations::setDescription(HWND control, std::wstring_view description) {
    setProperty(services_, control, PROPID_ACC_DESCRIPTION, description);
}

void AccessibleAnnotations::setGroupRole(HWND container) {
    if (services_ == nullptr || container == nullptr) {
        return;
    }
    VARIANT role{};
    role.vt = VT_I4;
    role.lVal = ROLE_SYSTEM_GROUPING;
    static_cast<void>(services_->SetHwndProp(container, static_cast<DWORD>(OBJID_CLIENT),
                                             CHILDID_SELF, PROPID_ACC_ROLE, role));
}

void AccessibleAnnotations::forget(HWND control) {
    if (services_ == nullptr || control == nullptr) {
        return;
    }
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
    static_cast<void>(services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT),
                                                CHILDID_SELF, properties, 3));
}

}  // namespace harumo::win32
