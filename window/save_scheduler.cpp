#include "window/save_scheduler.h"

#include <algorithm>
#include <utility>

namespace harumo {

SaveScheduler::SaveScheduler(Requests requests, Now now)
    : requests_{std::move(requests)}, now_{std::move(now)} {
}

void SaveScheduler::onChange() {
    if (pending_) {
        return;  // already due, counted from the first change
    }
    pending_ = true;
    due_ = now_() + SAVE_DELAY;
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

void SaveScheduler::onSaveFinished() {
    saving_ = false;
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
    if (pending_ && !saving_) {
        startTimerForDue();
    }
}

void SaveScheduler::startTimerForDue() {
    if (timerRunning_) {
        return;
    }
    timerRunning_ = true;
    const auto left = std::chrono::ceil<Delay>(due_ - now_());
    requests_.startTimer(std::max(left, Delay::zero()));
}

}  // namespace harumo
