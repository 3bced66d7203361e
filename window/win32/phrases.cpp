#include "window/win32/phrases.h"

#include <utility>

#include "store/win32_text.h"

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

TipPhrases tipPhrases() {
    return TipPhrases{
        .paste = uiString(IDS_TIP_PASTE),
        .pasteLocked = uiString(IDS_TIP_PASTE_LOCKED),
        .copyClick = uiString(IDS_TIP_COPY),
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

StoreWording storeWordingOf(HMODULE module, UiLanguage language) {
    struct Entry {
        UINT id;
        std::string StoreWording::*phrase;
    };
    static constexpr Entry TABLE[] = {
        {IDS_REASON_CANNOT_OPEN, &StoreWording::cannotOpen},
        {IDS_REASON_CANNOT_EXAMINE, &StoreWording::cannotExamine},
        {IDS_REASON_CANNOT_READ, &StoreWording::cannotRead},
        {IDS_REASON_IS_FOLDER, &StoreWording::isFolder},
        {IDS_REASON_NOT_REGULAR_FILE, &StoreWording::notRegularFile},
        {IDS_REASON_NO_MEMORY_TO_READ, &StoreWording::noMemoryToRead},
        {IDS_REASON_READ_ONLY, &StoreWording::readOnly},
        {IDS_REASON_FOLDER_GONE, &StoreWording::folderGone},
        {IDS_REASON_CANNOT_CREATE, &StoreWording::cannotCreate},
        {IDS_REASON_CANNOT_WRITE, &StoreWording::cannotWrite},
        {IDS_REASON_CANNOT_SET_PERMISSIONS, &StoreWording::cannotSetPermissions},
        {IDS_REASON_CANNOT_FLUSH, &StoreWording::cannotFlush},
        {IDS_REASON_CANNOT_REPLACE, &StoreWording::cannotReplace},
        {IDS_REASON_CANNOT_FOLLOW_LINK, &StoreWording::cannotFollowLink},
        {IDS_REASON_CANNOT_CREATE_FOLDER, &StoreWording::cannotCreateFolder},
        {IDS_REASON_NO_MEMORY_TO_SAVE, &StoreWording::noMemoryToSave},
        {IDS_REASON_NOT_REPLACING_UNREAD, &StoreWording::notReplacingUnread},
        {IDS_REASON_NOT_REPLACING_CHANGED, &StoreWording::notReplacingChanged},
        {IDS_REASON_SAVE_FAILED, &StoreWording::saveFailed},
        {IDS_REASON_SAVE_FAILED_WITH, &StoreWording::saveFailedWith},
        {IDS_REASON_CANNOT_LIST_FOLDER, &StoreWording::cannotListFolder},
        {IDS_REASON_CANNOT_REMOVE, &StoreWording::cannotRemove},
        {IDS_REASON_INSTANCE_SILENT, &StoreWording::instanceSilent},
        {IDS_REASON_INSTANCE_UNGUARDED, &StoreWording::instanceUnguarded},
        {IDS_REASON_NAME_HELD_BY_STRANGER, &StoreWording::nameHeldByStranger},
        {IDS_REASON_CHANGED_OUTSIDE, &StoreWording::changedOutside},
        {IDS_REASON_ERROR_NO_SUCH_FILE, &StoreWording::errorNoSuchFile},
        {IDS_REASON_ERROR_NOT_A_FOLDER, &StoreWording::errorNotAFolder},
        {IDS_REASON_ERROR_IS_FOLDER, &StoreWording::errorIsFolder},
        {IDS_REASON_ERROR_ACCESS_DENIED, &StoreWording::errorAccessDenied},
        {IDS_REASON_ERROR_DISK_FULL, &StoreWording::errorDiskFull},
        {IDS_REASON_ERROR_READ_ONLY_DISK, &StoreWording::errorReadOnlyDisk},
        {IDS_REASON_ERROR_NAME_TOO_LONG, &StoreWording::errorNameTooLong},
        {IDS_REASON_ERROR_IN_USE, &StoreWording::errorInUse},
    };
    StoreWording wording;
    for (const Entry& entry : TABLE) {
        if (std::wstring text = loadUiString(module, entry.id, language); !text.empty()) {
            wording.*entry.phrase = narrow(text);
        }
    }
    return wording;
}

}  // namespace harumo::win32
