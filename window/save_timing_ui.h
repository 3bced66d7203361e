#pragma once

#include <chrono>

namespace harumo {

// The timer of the saves after a change, and the end of a save in the background.
class SaveTimingUi {
public:
    // Calls MainWindow::onSaveTimer once, after the delay; a new request replaces a running one.
    virtual void startSaveTimer(std::chrono::milliseconds delay) = 0;
    // Called on the thread of a background save when it is done: has MainWindow::onSaveFinished
    // run on the window's own thread. Must be safe to call from any thread.
    virtual void postSaveFinished() = 0;

protected:
    ~SaveTimingUi() = default;
};

}  // namespace harumo
