#pragma once

#include <functional>
#include <optional>
#include <thread>

#include "store/board_history.h"
#include "store/board_merge.h"
#include "store/history_file.h"
#include "store/slot_board.h"
#include "store/slot_file.h"

namespace harumo {

// What the merge asks of the history: whether a slot held a text here before.
HeldBefore heldBeforeIn(const BoardHistory& history);

// What another program made of the slot file and of the history file, each read only when it
// changed since this program last read or wrote it, and the merge of the slot file with the board
// as it was when the read began.
struct OutsideTake {
    std::optional<SlotFileRead> read;
    SlotBoard ours;                   // the board the merge started from
    std::optional<BoardMerge> merge;  // when the slot file was read whole
    std::optional<HistoryFileRead> history;
    // The slot file is, by content, the version last taken in (SlotFile::repeatsLastTakenIn).
    bool repeatsLast = false;
};

// One read of the slot file, and its merge, on a thread of its own: a file of hundreds of
// megabytes that another program wrote reaches the window without holding it up. Like a save,
// the read has the file to itself while it runs.
class OutsideRead {
public:
    using Finished = std::function<void()>;  // called on the read's own thread, when it is done

    OutsideRead() = default;
    OutsideRead(const OutsideRead&) = delete;
    OutsideRead& operator=(const OutsideRead&) = delete;
    ~OutsideRead();  // waits for a read still running

    // The history is a snapshot, sharing its texts: the merge asks it what the slots held here.
    void start(const SlotFile& file, const HistoryFile& historyFile, SlotBoard ours,
               BoardHistory history, Finished finished);
    bool running() const { return worker_.joinable(); }
    // Waits for the read and hands back what it found; nothing when none is running.
    std::optional<OutsideTake> finish();

    // The same, on the calling thread: what the close does.
    static OutsideTake readNow(const SlotFile& file, const HistoryFile& historyFile, SlotBoard ours,
                               const BoardHistory& history);

private:
    std::thread worker_;
    std::optional<OutsideTake> taken_;  // written by the worker, read after joining it
};

}  // namespace harumo
