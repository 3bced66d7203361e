#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "store/board_history.h"
#include "store/slot_board.h"

namespace harumo {

// Every change the user makes to the board goes through here: the board changes, the history
// records it as one step, and the rows it touched are repainted and the board saved soon. A
// locked slot's text is refused here too, whatever button or key asked.
class BoardChanges {
public:
    // The rows to repaint, top row first; the board and its history are to be saved.
    using Changed = std::function<void(const std::vector<SlotIndex>& rows)>;
    BoardChanges(SlotBoard& board, BoardHistory& history, Changed changed);

    // False, changing nothing, for a locked slot. The same text again is no change.
    bool setText(ChangeKind kind, SlotIndex n, std::string text);
    void setLock(SlotIndex n, LockState lock);
    // Swaps the two slots' texts, locks and earlier texts: a move or a drag between rows.
    void swap(SlotIndex a, SlotIndex b);
    bool undo();  // false when there was nothing to take back
    bool redo();
    bool bringBack(SlotIndex n, std::size_t earlier);  // false for a locked slot or no such text
    void forget(SlotIndex n);  // its earlier texts leave the history file at the next save

    const SlotBoard& board() const { return board_; }
    const BoardHistory& history() const { return history_; }

private:
    SlotBoard& board_;
    BoardHistory& history_;
    Changed changed_;
};

}  // namespace harumo
