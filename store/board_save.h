#pragma once

#include <optional>

#include "store/board_history.h"
#include "store/history_file.h"
#include "store/result.h"
#include "store/slot_board.h"
#include "store/slot_file.h"

namespace harumo {

// What one save of the board and its history did to each file: the slots may be saved while their
// history is not, and the user is told which.
struct BoardSaved {
    Result board = Result::success();  // the slot file
    Result history = Result::success();
    bool ok() const { return board.ok() && history.ok(); }
};

// One save of the board and of its history, each to its own file, side by side: each waits for
// its disk, and two waits at once cost less than two one after the other. A history that its file
// holds already is not written again.
BoardSaved saveBoardAndHistory(SlotFile& file, const SlotBoard& board,
                               const std::optional<WindowPosition>& position,
                               HistoryFile& historyFile, const BoardHistory& history);

}  // namespace harumo
