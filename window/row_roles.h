#pragma once

#include <optional>
#include <string>

#include "store/slot_board.h"
#include "window/row_menu.h"

namespace harumo {

// Where a row's menu opens: under the pointer (a right click), or at the row's focused button
// (the Menu key, Shift+F10).
enum class MenuPlace { Pointer, FocusedButton };

// A toolkit shows a row's menu and hands back what the user chose; nothing when it was closed
// without a choice. The keyboard stays wherever it was before the menu opened.
class RowMenuUi {
public:
    virtual std::optional<RowMenuChoice> runRowMenu(const RowMenu& menu, MenuPlace place) = 0;

protected:
    ~RowMenuUi() = default;
};

// A toolkit's window for editing a slot's whole text: Return types a line break, Ctrl+Return or
// OK gives the text back, Escape or Cancel gives nothing. The text is UTF-8, with whatever line
// breaks the toolkit's editor uses.
class SlotEditorUi {
public:
    virtual std::optional<std::string> editSlotText(SlotIndex n,
                                                    const SlotBoard::SharedText& text) = 0;

protected:
    ~SlotEditorUi() = default;
};

// The focus of a row's button goes to the same kind of button of another row: a moved slot's.
class RowFocusUi {
public:
    virtual void followRow(SlotIndex from, SlotIndex to) = 0;

protected:
    ~RowFocusUi() = default;
};

// A toolkit drags a slot's text out as plain text, as a copy: the slot keeps it. It returns once
// the drag is over; a drop on a row of this window reaches RowEditing::onRowDrop.
class DragDropUi {
public:
    virtual void dragSlotText(SlotIndex n, SlotBoard::SharedText text) = 0;

protected:
    ~DragDropUi() = default;
};

struct RowRoles {
    RowMenuUi& menu;
    SlotEditorUi& editor;
    RowFocusUi& focus;
    DragDropUi& drag;
};

// Roles that show nothing and change nothing: for a window without a menu, editor or drag.
RowRoles noRowRoles();

}  // namespace harumo
