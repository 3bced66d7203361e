#include "window/win32/phrases.h"

#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

PreviewPhrases previewPhrases() {
    return PreviewPhrases{
        uiString(IDS_PREVIEW_EMPTY),        uiString(IDS_PREVIEW_LOCKED),
        uiString(IDS_PREVIEW_MORE_LINES),   uiString(IDS_PREVIEW_AT_LEAST_MORE_LINES),
        uiString(IDS_PREVIEW_TEXT_GOES_ON),
    };
}

NamePhrases namePhrases() {
    return NamePhrases{
        uiString(IDS_NAME_ROW),        uiString(IDS_NAME_COPY),      uiString(IDS_NAME_COPY_EMPTY),
        uiString(IDS_NAME_PASTE),      uiString(IDS_NAME_LOCK_GREY), uiString(IDS_NAME_LOCK_RED),
        uiString(IDS_NAME_LOCK_GREEN),
    };
}

std::string tipOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Paste:
            return uiString(IDS_TIP_PASTE);
        case ButtonKind::Copy:
            return uiString(IDS_TIP_COPY);
        case ButtonKind::Lock:
            return uiString(IDS_TIP_LOCK);
        case ButtonKind::Tray:
            return uiString(IDS_TIP_TRAY);
    }
    return {};
}

std::string trayButtonName() {
    return uiString(IDS_NAME_TRAY_BUTTON);
}

std::string scratchPadName() {
    return uiString(IDS_NAME_SCRATCH_PAD);
}

}  // namespace harumo::win32
