#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "store/slot_board.h"
#include "window/board_changes.h"
#include "window/clipboard_ui.h"

namespace harumo {

// The longest a paste waits for the clipboard's owner, all steps of the read together (where a
// large text keeps arriving, the toolkit may allow more by what has arrived). Then the paste gives
// up, keeps the slot and beeps; the window keeps painting meanwhile and takes no clicks. Where the
// toolkit lets a copy wait on the previous owner as well (Windows), the copy gives up after as long
// and beeps, and its text lands once that owner answers.
inline constexpr std::chrono::milliseconds CLIPBOARD_READ_LIMIT{5000};

// The copy and paste buttons of every row.
class ClipboardExchange {
public:
    ClipboardExchange(ClipboardUi& ui, BoardChanges& changes);

    // Any lock state; a failure beeps, changes nothing and is handed back.
    Result onCopyClick(SlotIndex n);
    // Unlocked slots only. Only text that arrived replaces the slot, up to its first NUL (which
    // neither the slot file nor the Windows clipboard can carry); an empty text clears it. Any
    // other outcome keeps the slot and beeps.
    void onPasteClick(SlotIndex n);
    // What a paste or a drop brought, by the same rules: a step of kind that Undo takes back.
    void takeText(ChangeKind kind, SlotIndex n, ClipboardRead read);
    // The paste that waits for the clipboard further down the stack, finished now with what its
    // read brought, because the program ends before that read returns; nothing: dropped, so that
    // nothing changes behind the close. Does nothing when no paste waits.
    void finishPendingPaste(std::optional<ClipboardRead> read);

private:
    ClipboardUi& ui_;
    BoardChanges& changes_;
    std::optional<SlotIndex> pendingPaste_;
};

}  // namespace harumo
