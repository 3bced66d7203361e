#pragma once

#include <chrono>
#include <filesystem>
#include <vector>

#include "store/slot_board.h"

namespace harumo {

// What following the slot file's changes by other programs asks of a toolkit.
class OutsideChangeUi {
public:
    // From now on, calls MainWindow::onSlotFileTouched whenever another program may have
    // replaced, written or removed one of the files (the slot file and its history, each at the
    // end of its links): a change in its folder, or in the file itself. Calls that come to
    // nothing are harmless.
    virtual void watchFiles(const std::vector<std::filesystem::path>& files) = 0;
    // Calls MainWindow::onSlotFileStill once, after the delay; a new request replaces a running
    // one, so the call comes once the file has been left alone that long.
    virtual void startStillTimer(std::chrono::milliseconds delay) = 0;
    // Called on the thread of a read in the background when it is done: has
    // MainWindow::onOutsideReadFinished run on the window's own thread. Safe from any thread.
    virtual void postOutsideReadFinished() = 0;
    // Both sides changed these slots: said beside the window, without a question.
    virtual void showClashNote(const std::vector<SlotIndex>& rows) = 0;

protected:
    ~OutsideChangeUi() = default;
};

}  // namespace harumo
