#include <gtest/gtest.h>
#include <windows.h>

#include <oleacc.h>

#include <string>

#include "window/win32/accessible_annotations.h"

namespace harumo::win32 {
namespace {

std::wstring accessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || accessible == nullptr) {
        return L"<no object " + std::to_wstring(found) + L">";
    }
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT got = accessible->get_accName(self, &name);
    std::wstring text = name != nullptr ? std::wstring{name, SysStringLen(name)}
                                        : L"<no name " + std::to_wstring(got) + L">";
    SysFreeString(name);
    accessible->Release();
    return text;
}

bool underWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

TEST(AccessibleAnnotationsTest, NameReplacesTheCaptionForAScreenReaderOnly) {
    if (underWine()) {
        GTEST_SKIP() << "Wine's accessibility keeps no annotations";
    }
    AccessibleAnnotations annotations;
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    const HWND button = CreateWindowExW(0, L"BUTTON", L"C", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20,
                                        window, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(button, nullptr);
    // Kept until a client asks, then handed over before it reads them; later ones go at once.
    annotations.setName(button, L"Slot 1 lock: grey");
    annotations.setName(button, L"Slot 1 lock: green");
    annotations.onClientAsked();
    EXPECT_EQ(accessibleName(button), L"Slot 1 lock: green");
    annotations.setName(button, L"Slot 1 lock: red");
    EXPECT_EQ(accessibleName(button), L"Slot 1 lock: red");
    wchar_t caption[8]{};
    GetWindowTextW(button, caption, 8);
    EXPECT_STREQ(caption, L"C");
    annotations.setGroupRole(window);
    IAccessible* group = nullptr;
    ASSERT_TRUE(
        SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                             IID_IAccessible, reinterpret_cast<void**>(&group))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role{};
    group->get_accRole(self, &role);
    EXPECT_EQ(role.lVal, ROLE_SYSTEM_GROUPING);
    group->Release();
    annotations.forget(button);
    annotations.forget(window);
    DestroyWindow(window);
}

}  // namespace
}  // namespace harumo::win32
