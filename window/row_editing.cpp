#include "window/row_editing.h"

#include <optional>
#include <string>
#include <utility>

#include "window/edit_result.h"

namespace harumo {

namespace {

struct NoRoles final : RowMenuUi, SlotEditorUi, RowFocusUi, DragDropUi {
    std::optional<RowMenuChoice> runRowMenu(const RowMenu&, MenuPlace) override { return {}; }
    std::optional<std::string> editSlotText(SlotIndex, const SlotBoard::SharedText&) override {
        return {};
    }
    void followRow(SlotIndex, SlotIndex) override {}
    void dragSlotText(SlotIndex, SlotBoard::SharedText) override {}
};

}  // namespace

RowRoles noRowRoles() {
    static NoRoles none;
    return RowRoles{none, none, none, none};
}

RowEditing::RowEditing(BoardChanges& changes, ClipboardExchange& clipboard, RowRoles roles,
                       RowPaintUi& wording, Beep beep)
    : changes_{changes},
      clipboard_{clipboard},
      roles_{roles},
      wording_{wording},
      beep_{std::move(beep)} {
}

void RowEditing::onRowMenuRequest(SlotIndex n, MenuPlace place) {
    const RowMenu menu =
        rowMenuOf(changes_.board(), changes_.history(), n, wording_.rowWording().preview);
    if (const std::optional<RowMenuChoice> choice = roles_.menu.runRowMenu(menu, place)) {
        onRowMenuChoice(n, *choice);
    }
}

// The board may have changed while the menu was open: each choice is checked again here.
void RowEditing::onRowMenuChoice(SlotIndex n, const RowMenuChoice& choice) {
    switch (choice.item) {
        case RowMenuItem::Edit:
            onEdit(n);
            return;
        case RowMenuItem::Clear:
            onClear(n);
            return;
        case RowMenuItem::Undo:
            static_cast<void>(changes_.undo());
            return;
        case RowMenuItem::Redo:
            static_cast<void>(changes_.redo());
            return;
        case RowMenuItem::BringBack:
            static_cast<void>(changes_.bringBack(n, choice.earlier));
            return;
        case RowMenuItem::MoveUp:
            onMove(n, n - 1);
            return;
        case RowMenuItem::MoveDown:
            onMove(n, n + 1);
            return;
        case RowMenuItem::Unlock:
            changes_.setLock(n, LockState::Unlocked);
            return;
        case RowMenuItem::LockRed:
            changes_.setLock(n, LockState::LockedRed);
            return;
        case RowMenuItem::LockGreen:
            changes_.setLock(n, LockState::LockedGreen);
            return;
        case RowMenuItem::Forget:
            changes_.forget(n);
            return;
    }
}

// A key that does nothing says so: a locked slot's Edit, an Undo with nothing left to undo.
bool RowEditing::onRowKey(SlotIndex n, KeyAction action) {
    bool done = true;
    switch (action) {
        case KeyAction::Rename:
            onEdit(n);
            return true;
        case KeyAction::Empty:
            done = changes_.board().pasteAllowed(n);
            onClear(n);
            break;
        case KeyAction::Undo:
            done = changes_.undo();
            break;
        case KeyAction::Redo:
            done = changes_.redo();
            break;
        case KeyAction::MoveRowUp:
            done = n > 0;
            onMove(n, n - 1);
            break;
        case KeyAction::MoveRowDown:
            done = n + 1 < SLOT_COUNT;
            onMove(n, n + 1);
            break;
        case KeyAction::RowMenu:
            onRowMenuRequest(n, MenuPlace::FocusedButton);
            return true;
        default:
            return false;
    }
    if (!done) {
        beep_();
    }
    return true;
}

void RowEditing::onEdit(SlotIndex n) {
    if (!changes_.board().pasteAllowed(n)) {
        beep_();
        return;
    }
    const SlotBoard::SharedText original = changes_.board().sharedText(n);
    const std::optional<std::string> edited = roles_.editor.editSlotText(n, original);
    if (!edited) {
        return;
    }
    // The slot is compared with what the editor was given: a change from elsewhere meanwhile is
    // not undone by an edit that left the text alone.
    if (std::optional<std::string> text = editResult(*original, *edited)) {
        static_cast<void>(changes_.setText(ChangeKind::Edit, n, std::move(*text)));
    }
}

void RowEditing::onClear(SlotIndex n) {
    static_cast<void>(changes_.setText(ChangeKind::Clear, n, {}));
}

void RowEditing::onMove(SlotIndex n, SlotIndex to) {
    if (to < 0 || to >= SLOT_COUNT || to == n) {
        return;
    }
    changes_.swap(n, to);
    roles_.focus.followRow(n, to);
}

void RowEditing::onDragStart(SlotIndex n) {
    roles_.drag.dragSlotText(n, changes_.board().sharedText(n));
}

bool RowEditing::acceptsDrop(SlotIndex n, DropSource source, SlotIndex from) const {
    switch (source) {
        case DropSource::Row:
            return from != n;
        case DropSource::OtherProgram:
            return changes_.board().pasteAllowed(n);
    }
    return false;
}

void RowEditing::onRowDrop(SlotIndex from, SlotIndex to) {
    if (acceptsDrop(to, DropSource::Row, from)) {
        changes_.swap(from, to);
    }
}

void RowEditing::onTextDrop(SlotIndex n, ClipboardRead dropped) {
    clipboard_.takeText(ChangeKind::Drop, n, std::move(dropped));
}

}  // namespace harumo
