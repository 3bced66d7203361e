#include "window/win32/focus_preview.h"

namespace harumo::win32 {

void FocusPreview::create(HWND owner, HINSTANCE instance) {
    owner_ = owner;
    tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    if (tip_ == nullptr) {
        return;  // the keys work without the preview
    }
    // A width is what makes the control break lines at CR LF.
    SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
    TTTOOLINFOW added = tool();
    added.lpszText = text_.data();
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&added));
}

// Placed by the window, not by the pointer, and shown until hidden.
TTTOOLINFOW FocusPreview::tool() const {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = owner_;
    info.uId = 1;
    return info;
}

void FocusPreview::show(HWND button, const std::wstring& text) {
    if (tip_ == nullptr) {
        return;
    }
    RECT place{};
    GetWindowRect(button, &place);
    text_ = text;
    TTTOOLINFOW updated = tool();
    updated.lpszText = text_.data();
    SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&updated));
    SendMessageW(tip_, TTM_TRACKPOSITION, 0,
                 MAKELPARAM(static_cast<WORD>(place.left), static_cast<WORD>(place.bottom)));
    if (!shown_) {
        TTTOOLINFOW shownTool = tool();
        SendMessageW(tip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&shownTool));
        shown_ = true;
    }
}

void FocusPreview::hide() {
    if (tip_ == nullptr || !shown_) {
        return;
    }
    TTTOOLINFOW hidden = tool();
    SendMessageW(tip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&hidden));
    shown_ = false;
}

}  // namespace harumo::win32
