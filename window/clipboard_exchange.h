#pragma once

#include <functional>

#include "store/slot_board.h"
#include "window/window_ui.h"

namespace harumo {

// The copy and paste buttons of every row.
class ClipboardExchange {
public:
    using PaintRow = std::function<void(SlotIndex)>;
    ClipboardExchange(WindowUi& ui, SlotBoard& board, PaintRow paintRow);

    void onCopyClick(SlotIndex n);  // any lock state; a failure beeps and changes nothing
    // Unlocked slots only. Only text that arrived replaces the slot, up to its first NUL (which
    // neither the slot file nor the Windows clipboard can carry); an empty text clears it. Any
    // other outcome keeps the slot and beeps.
    void onPasteClick(SlotIndex n);

private:
    WindowUi& ui_;
    SlotBoard& board_;
    PaintRow paintRow_;
};

}  // namespace harumo
