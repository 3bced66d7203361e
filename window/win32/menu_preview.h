#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

namespace harumo::win32 {

// Menus of Windows show no tooltips: while a row's menu is open, the earlier text that the user
// moves to shows its preview in a tooltip of its own beside the item, and nothing once the
// selection leaves the earlier texts or the menu closes. It listens to the menu's owner for as
// long as it lives, which is the menu's run.
class MenuPreview {
public:
    // previews: one per item of earlier, in its order, the items' identifiers counting up from
    // firstId. Line breaks are "\n".
    MenuPreview(HWND owner, HMENU earlier, UINT firstId, const std::vector<std::string>& previews);
    ~MenuPreview();
    MenuPreview(const MenuPreview&) = delete;
    MenuPreview& operator=(const MenuPreview&) = delete;

private:
    static LRESULT CALLBACK ownerProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR id, DWORD_PTR self);
    void onMenuSelect(UINT item, UINT flags, HMENU menu);
    void show(std::size_t index);
    void hide();
    TTTOOLINFOW tool() const;

    HWND owner_;
    HMENU earlier_;
    UINT firstId_;
    std::vector<std::wstring> previews_;
    HWND tip_ = nullptr;
    bool listening_ = false;
    std::size_t shown_ = SIZE_MAX;
};

}  // namespace harumo::win32
