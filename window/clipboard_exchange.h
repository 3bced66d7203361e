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

    void onCopyClick(SlotIndex n);   // any lock state; a failure beeps and changes nothing
    void onPasteClick(SlotIndex n);  // unlocked slots only; an unreadable clipboard changes nothing

private:
    WindowUi& ui_;
    SlotBoard& board_;
    PaintRow paintRow_;
};

}  // namespace harumo
