#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "store/board_history.h"
#include "store/board_save.h"
#include "store/history_file.h"
#include "store/result.h"
#include "store/slot_board.h"
#include "store/slot_file.h"

namespace harumo {

// One save of a board snapshot on a thread of its own, so that serialising and writing a big
// board never holds up the window. The snapshot shares the board's texts: it costs a few
// pointers, and a text replaced meanwhile stays alive only until the save is done.
//
// While a save runs, the file belongs to it: the window's thread touches it again only after
// finish(), which is also what the close waits for.
class BackgroundSave {
public:
    using Finished = std::function<void()>;  // called on the save's own thread, when it is done

    BackgroundSave() = default;
    BackgroundSave(const BackgroundSave&) = delete;
    BackgroundSave& operator=(const BackgroundSave&) = delete;
    ~BackgroundSave();  // waits for a save still running

    // The board and its history, each snapshot to its own file.
    void start(SlotFile& file, HistoryFile& historyFile, SlotBoard snapshot, BoardHistory history,
               std::optional<WindowPosition> position, Finished finished);
    bool running() const { return worker_.joinable(); }
    // Waits for the save started last and hands back its outcome; nothing when none is running.
    std::optional<BoardSaved> finish();

private:
    std::thread worker_;
    std::optional<BoardSaved> outcome_;  // written by the worker, read after joining it
};

}  // namespace harumo
