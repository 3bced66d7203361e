#include "window/win32/owner_drawn_button.h"

#include <string>

#include "window/caption_color.h"
#include "window/win32/gdi_object.h"

namespace harumo::win32 {

namespace {

std::wstring captionOf(HWND button) {
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    const int length = GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return caption;
}

void drawCaption(const DRAWITEMSTRUCT& item, RECT area, COLORREF backColor, bool disabled) {
    const std::wstring caption = captionOf(item.hwndItem);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, disabled ? disabledCaptionColor(backColor) : GetSysColor(COLOR_BTNTEXT));
    // DT_NOPREFIX: a slot text's "&" is text, not a keyboard accelerator.
    DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

}  // namespace

void drawButton(const DRAWITEMSTRUCT& item, Colorref backColor) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    RECT area = item.rcItem;

    const GdiObject<HBRUSH> back{CreateSolidBrush(static_cast<COLORREF>(backColor))};
    FillRect(item.hDC, &area, back.get());
    DrawEdge(item.hDC, &area, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (pressed) {
        OffsetRect(&area, 1, 1);
    }
    drawCaption(item, area, static_cast<COLORREF>(backColor), disabled);
    if ((item.itemState & ODS_FOCUS) != 0) {
        InflateRect(&area, -1, -1);
        DrawFocusRect(item.hDC, &area);
    }
}

}  // namespace harumo::win32
