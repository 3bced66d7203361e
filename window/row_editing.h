#pragma once

#include <functional>

#include "window/board_changes.h"
#include "window/clipboard_exchange.h"
#include "window/key_map.h"
#include "window/row_menu.h"
#include "window/row_paint_ui.h"
#include "window/row_roles.h"

namespace harumo {

// Where a drop onto a row comes from.
enum class DropSource {
    Row,           // another row of this window: the two swap
    OtherProgram,  // text, taken by the rules of P
};

// The row menu, its keys, the editor and drag and drop: every way to change a slot by hand other
// than P. The toolkits forward their events here.
class RowEditing {
public:
    using Beep = std::function<void()>;
    // wording: the words of the earlier texts' previews.
    RowEditing(BoardChanges& changes, ClipboardExchange& clipboard, RowRoles roles,
               RowPaintUi& wording, Beep beep);

    void onRowMenuRequest(SlotIndex n, MenuPlace place);
    void onRowMenuChoice(SlotIndex n, const RowMenuChoice& choice);
    // One of the row keys of the key map on a button of row n; false for any other action.
    bool onRowKey(SlotIndex n, KeyAction action);

    void onEdit(SlotIndex n);
    void onClear(SlotIndex n);
    void onMove(SlotIndex n, SlotIndex to);  // the focus follows the slot

    // A drag of row n's copy button has gone past the platform's drag distance.
    void onDragStart(SlotIndex n);
    // Whether row n takes a drop from there: a locked slot refuses text, but not a row.
    bool acceptsDrop(SlotIndex n, DropSource source, SlotIndex from = 0) const;
    void onRowDrop(SlotIndex from, SlotIndex to);
    // Text dropped by another program: what arrived, as a paste would have it.
    void onTextDrop(SlotIndex n, ClipboardRead dropped);

private:
    BoardChanges& changes_;
    ClipboardExchange& clipboard_;
    RowRoles roles_;
    RowPaintUi& wording_;
    Beep beep_;
};

}  // namespace harumo
