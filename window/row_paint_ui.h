#pragma once

#include <string>

#include "store/slot_board.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/slot_preview.h"

namespace harumo {

// What one row of the window shows, and what a screen reader says of it. Built from the board by
// MainWindow::paintRow: a toolkit only puts it on its controls. Line breaks are "\n".
struct RowLook {
    std::string flag;      // ComC's caption
    Colorref color;        // back colour of ComC, Command1 and ComP
    bool pasteEnabled;     // ComP enabled
    std::string label;     // Command1's caption
    RowNames names;        // the accessible names of the row and its three buttons
    std::string preview;   // Command1's accessible description: the slot's first lines
    std::string copyTip;   // Command1's tooltip: what a click does, then the preview
    std::string pasteTip;  // ComP's tooltip: what a press does, or that the slot is locked
    bool operator==(const RowLook&) const = default;
};

// The words of a row in the user's language, which a toolkit's translations give.
struct RowWording {
    NamePhrases names;
    PreviewPhrases preview;
    TipPhrases tips;
};

// A toolkit puts what a row shows on its controls.
class RowPaintUi {
public:
    virtual void showRow(SlotIndex n, const RowLook& look) = 0;
    virtual const RowWording& rowWording() = 0;

protected:
    ~RowPaintUi() = default;
};

}  // namespace harumo
