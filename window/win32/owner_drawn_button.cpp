#include "window/win32/owner_drawn_button.h"

#include <string>

#include "store/win32_text.h"
#include "window/caption_color.h"
#include "window/caption_fit.h"
#include "window/win32/gdi_object.h"

namespace harumo::win32 {

namespace {

std::wstring captionOf(HWND button) {
    std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(button)) + 1, L'\0');
    const int length = GetWindowTextW(button, caption.data(), static_cast<int>(caption.size()));
    caption.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return caption;
}

UINT alignmentOf(CaptionAlign align) {
    switch (align) {
        case CaptionAlign::Center:
            break;
    }
    return DT_CENTER;
}

void drawCaption(const DRAWITEMSTRUCT& item, RECT area, COLORREF backColor, bool disabled) {
    const std::wstring caption = captionOf(item.hwndItem);
    if (caption.empty()) {
        return;
    }
    const HDC dc = item.hDC;
    const auto measure = [dc](std::string_view text) {
        const std::wstring wide = widen(text);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return static_cast<int>(size.cx);
    };
    constexpr int MARGIN = 2;
    const ShownCaption shown =
        fitCaption(narrow(caption), area.right - area.left - 2 * MARGIN, measure);
    const std::wstring text = widen(shown.text);
    SetBkMode(dc, TRANSPARENT);
    InflateRect(&area, -MARGIN, 0);
    // DT_NOPREFIX: a slot text's "&" is text, not a keyboard accelerator.
    const UINT format = alignmentOf(shown.align) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    if (disabled) {
        RECT etch = area;
        OffsetRect(&etch, DISABLED_ETCH_OFFSET, DISABLED_ETCH_OFFSET);
        SetTextColor(dc, DISABLED_ETCH_COLOR);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &etch, format);
    }
    SetTextColor(dc, disabled ? disabledCaptionColor(backColor) : ENABLED_CAPTION_COLOR);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

// Dots of every other pixel, as the system's own focus rectangle, but in one colour that shows on
// every row colour instead of the inverse of the pixels under it.
void drawFocusRing(HDC dc, RECT button) {
    InflateRect(&button, -FOCUS_RING_INSET, -FOCUS_RING_INSET);
    const auto color = static_cast<COLORREF>(FOCUS_RING_COLOR);
    for (LONG x = button.left; x < button.right; x += 2) {
        SetPixel(dc, x, button.top, color);
        SetPixel(dc, x, button.bottom - 1, color);
    }
    for (LONG y = button.top; y < button.bottom; y += 2) {
        SetPixel(dc, button.left, y, color);
        SetPixel(dc, button.right - 1, y, color);
    }
}

}  // namespace

void drawButton(const DRAWITEMSTRUCT& item, Colorref backColor, FocusCues cues) {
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
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0 &&
        cues == FocusCues::Shown) {
        drawFocusRing(item.hDC, item.rcItem);
    }
}

}  // namespace harumo::win32
