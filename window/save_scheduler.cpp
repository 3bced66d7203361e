#include "window/save_scheduler.h"

#include <algorithm>
#include <utility>

namespace harumo {

SaveScheduler::SaveScheduler(Requests requests, Now now)
    : requests_{std::move(requests)}, now_{std::move(now)} {
}

void SaveScheduler::onChange() {
    // Within two seconds of the first change not yet saved, however long a retry would wait.
    dueIn(SAVE_DELAY);
}

void SaveScheduler::dueIn(Delay delay) {
    const Clock::time_point due = now_() + delay;
    if (pending_ && due_ <= due) {
        return;  // already due as soon, counted from the first change
    }
    pending_ = true;
    due_ = due;
    if (!saving_ && !held_) {
        startTimerForDue();
    }
}

void SaveScheduler::onTimer() {
    timerRunning_ = false;
    if (!pending_ || saving_ || held_) {
        return;
    }
    pending_ = false;
    saving_ = true;
    requests_.startSave();
}

void SaveScheduler::onSaveFinished(SaveEnd end) {
    saving_ = false;
    switch (end) {
        case SaveEnd::Saved:
            retryPause_ = SAVE_DELAY;
            break;
        case SaveEnd::Failed:
            // The board is still not in the file: nothing else may ever come to save it.
            dueIn(std::exchange(retryPause_, std::min(retryPause_ * 2, LONGEST_RETRY_PAUSE)));
            break;
    }
    if (pending_ && !held_) {
        startTimerForDue();
    }
}

void SaveScheduler::hold() {
    held_ = true;
    pending_ = false;
}

void SaveScheduler::release() {
    held_ = false;
    onSaveFinished(SaveEnd::Failed);
}

void SaveScheduler::startTimerForDue() {
    // A timer that runs out sooner serves as well; one that runs out later is started again.
    if (timerRunning_ && timerDue_ <= due_) {
        return;
    }
    timerRunning_ = true;
    timerDue_ = due_;
    const auto left = std::chrono::ceil<Delay>(due_ - now_());
    requests_.startTimer(std::max(left, Delay::zero()));
}

}  // namespace harumo
