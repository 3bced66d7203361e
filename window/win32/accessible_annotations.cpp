#include "window/win32/accessible_annotations.h"

// The property and class identifiers are defined here, once for the program.
#include <initguid.h>

#include <oleacc.h>

namespace harumo::win32 {

void tellAccessibleObjectAsked(HWND control) {
    if (const HWND window = GetAncestor(control, GA_ROOT); window != nullptr) {
        SendMessageW(window, ACCESSIBLE_OBJECT_ASKED, 0, 0);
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
    set(control, Property::Name, name);
}

void AccessibleAnnotations::setDescription(HWND control, std::wstring_view description) {
    set(control, Property::Description, description);
}

void AccessibleAnnotations::setGroupRole(HWND container) {
    set(container, Property::GroupRole, {});
}

void AccessibleAnnotations::set(HWND control, Property property, std::wstring_view value) {
    if (control == nullptr) {
        return;
    }
    if (!clientAsked_) {
        kept_.insert_or_assign({control, property}, std::wstring{value});
        return;
    }
    handOver(control, property, std::wstring{value});
}

void AccessibleAnnotations::handOver(HWND control, Property property,
                                     const std::wstring& value) const {
    if (services_ == nullptr) {
        return;
    }
    const auto object = static_cast<DWORD>(OBJID_CLIENT);
    switch (property) {
        case Property::Name:
            static_cast<void>(services_->SetHwndPropStr(control, object, CHILDID_SELF,
                                                        PROPID_ACC_NAME, value.c_str()));
            break;
        case Property::Description:
            static_cast<void>(services_->SetHwndPropStr(control, object, CHILDID_SELF,
                                                        PROPID_ACC_DESCRIPTION, value.c_str()));
            break;
        case Property::GroupRole: {
            VARIANT role{};
            role.vt = VT_I4;
            role.lVal = ROLE_SYSTEM_GROUPING;
            static_cast<void>(
                services_->SetHwndProp(control, object, CHILDID_SELF, PROPID_ACC_ROLE, role));
            break;
        }
    }
}

void AccessibleAnnotations::forget(HWND control) {
    if (control == nullptr) {
        return;
    }
    if (!clientAsked_) {
        for (const Property property :
             {Property::Name, Property::Description, Property::GroupRole}) {
            kept_.erase({control, property});
        }
        return;
    }
    if (services_ == nullptr) {
        return;
    }
    MSAAPROPID properties[] = {PROPID_ACC_NAME, PROPID_ACC_DESCRIPTION, PROPID_ACC_ROLE};
    static_cast<void>(services_->ClearHwndProps(control, static_cast<DWORD>(OBJID_CLIENT),
                                                CHILDID_SELF, properties, 3));
}

void AccessibleAnnotations::onClientAsked() {
    if (clientAsked_) {
        return;
    }
    clientAsked_ = true;
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    comStarted_ = SUCCEEDED(started);  // S_FALSE too: every success is matched by an uninit
    void* services = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IAccPropServices, &services))) {
        services_ = static_cast<IAccPropServices*>(services);
    }
    for (const auto& [key, value] : kept_) {
        handOver(key.first, key.second, value);
    }
    kept_.clear();
}

}  // namespace harumo::win32
