#include "window/win32/row_menu_popup.h"

#include <string>
#include <utility>
#include <vector>

#include "store/win32_text.h"
#include "window/win32/menu_preview.h"
#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

// Menu item identifiers: one per item, and the earlier texts from EARLIER_FIRST on.
constexpr UINT ITEM_FIRST = 1;
constexpr UINT EARLIER_FIRST = 100;

UINT idOf(RowMenuItem item) {
    return ITEM_FIRST + static_cast<UINT>(item);
}

std::wstring withSlot(UINT id, SlotIndex n) {
    return uiTextWith(id, std::to_wstring(n + 1));
}

std::wstring stepText(const StepName& step) {
    switch (step.kind) {
        case ChangeKind::Paste:
            return withSlot(IDS_STEP_PASTE, step.slot);
        case ChangeKind::Edit:
            return withSlot(IDS_STEP_EDIT, step.slot);
        case ChangeKind::Clear:
            return withSlot(IDS_STEP_CLEAR, step.slot);
        case ChangeKind::Drop:
            return withSlot(IDS_STEP_DROP, step.slot);
        case ChangeKind::Move:
            return withSlot(IDS_STEP_MOVE, step.slot);
        case ChangeKind::Lock:
            return withSlot(IDS_STEP_LOCK, step.slot);
        case ChangeKind::BringBack:
            return withSlot(IDS_STEP_BRING_BACK, step.slot);
        case ChangeKind::Outside:
            return uiText(IDS_STEP_OUTSIDE);
    }
    return {};
}

// A menu shows an item's keys after a tab, in a column of their own.
std::wstring withKeys(std::wstring words, RowMenuItem item) {
    return words + L'\t' + widen(menuKeysOf(item));
}

std::wstring stackText(UINT bare, UINT named, const std::optional<StepName>& step) {
    return step ? uiTextWith(named, stepText(*step)) : uiText(bare);
}

void addItem(HMENU menu, const std::wstring& text, UINT id, bool enabled, bool checked = false) {
    UINT flags = MF_STRING | (enabled ? UINT{MF_ENABLED} : UINT{MF_GRAYED});
    if (checked) {
        flags |= MF_CHECKED;
    }
    AppendMenuW(menu, flags, id, text.c_str());
}

// A "&" in a text is no mnemonic of the menu's.
std::wstring menuCaption(const std::string& caption) {
    std::wstring text;
    for (const wchar_t c : widen(caption)) {
        text += c;
        if (c == L'&') {
            text += L'&';
        }
    }
    return text;
}

HMENU earlierMenu(const RowMenu& row) {
    HMENU menu = CreatePopupMenu();
    if (row.earlier.empty()) {
        addItem(menu, uiText(IDS_MENU_NO_EARLIER), 0, false);
        return menu;
    }
    for (std::size_t e = 0; e < row.earlier.size(); ++e) {
        addItem(menu, menuCaption(row.earlier[e].caption), EARLIER_FIRST + static_cast<UINT>(e),
                row.canEdit);
    }
    return menu;
}

}  // namespace

std::wstring undoText(const std::optional<StepName>& step) {
    return withKeys(stackText(IDS_MENU_UNDO, IDS_MENU_UNDO_STEP, step), RowMenuItem::Undo);
}

std::wstring redoText(const std::optional<StepName>& step) {
    return withKeys(stackText(IDS_MENU_REDO, IDS_MENU_REDO_STEP, step), RowMenuItem::Redo);
}

std::optional<RowMenuChoice> runRowMenuPopup(const RowMenu& row, HWND owner, POINT at) {
    HMENU menu = CreatePopupMenu();
    addItem(menu, withKeys(uiText(IDS_MENU_EDIT), RowMenuItem::Edit), idOf(RowMenuItem::Edit),
            row.canEdit);
    addItem(menu, withKeys(uiText(IDS_MENU_CLEAR), RowMenuItem::Clear), idOf(RowMenuItem::Clear),
            row.canClear);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, undoText(row.undo), idOf(RowMenuItem::Undo), row.undo.has_value());
    addItem(menu, redoText(row.redo), idOf(RowMenuItem::Redo), row.redo.has_value());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    HMENU earlier = earlierMenu(row);
    AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(earlier),
                uiText(IDS_MENU_EARLIER).c_str());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, withKeys(uiText(IDS_MENU_MOVE_UP), RowMenuItem::MoveUp),
            idOf(RowMenuItem::MoveUp), row.canMoveUp);
    addItem(menu, withKeys(uiText(IDS_MENU_MOVE_DOWN), RowMenuItem::MoveDown),
            idOf(RowMenuItem::MoveDown), row.canMoveDown);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, uiText(IDS_MENU_UNLOCK), idOf(RowMenuItem::Unlock), true,
            row.lock == LockState::Unlocked);
    addItem(menu, uiText(IDS_MENU_LOCK_RED), idOf(RowMenuItem::LockRed), true,
            row.lock == LockState::LockedRed);
    addItem(menu, uiText(IDS_MENU_LOCK_GREEN), idOf(RowMenuItem::LockGreen), true,
            row.lock == LockState::LockedGreen);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    addItem(menu, uiText(IDS_MENU_FORGET), idOf(RowMenuItem::Forget), row.canForget);

    std::vector<std::string> previews;
    for (const EarlierEntry& entry : row.earlier) {
        previews.push_back(entry.preview);
    }
    UINT chosen = 0;
    {
        // The owner hears the menu's selection (no TPM_NONOTIFY) for the previews; the choice
        // still comes back here and not as WM_COMMAND.
        const MenuPreview preview{owner, earlier, EARLIER_FIRST, previews};
        chosen = static_cast<UINT>(
            TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, owner, nullptr));
    }
    DestroyMenu(menu);  // with its submenu
    if (chosen >= EARLIER_FIRST) {
        return RowMenuChoice{RowMenuItem::BringBack, chosen - EARLIER_FIRST};
    }
    if (chosen >= ITEM_FIRST) {
        return RowMenuChoice{static_cast<RowMenuItem>(chosen - ITEM_FIRST)};
    }
    return std::nullopt;
}

}  // namespace harumo::win32
