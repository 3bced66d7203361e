#pragma once

#include <optional>

#include "store/board_history.h"
#include "store/history_file.h"
#include "store/result.h"
#include "store/slot_board.h"
#include "store/slot_file.h"

namespace harumo {

// One save of the board and of its history, each to its own file, side by side: each waits for
// its disk, and two waits at once cost about one. The slot file's failure is told first.
Result saveBoardAndHistory(SlotFile& file, const SlotBoard& board,
                           const std::optional<WindowPosition>& position,
                           const HistoryFile& historyFile, const BoardHistory& history);

}  // namespace harumo
