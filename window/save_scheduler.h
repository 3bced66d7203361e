#pragma once

#include <chrono>
#include <functional>

namespace harumo {

// When to save after a change: about two seconds after the first change that is not yet in the
// file, so that a kill or a power cut loses at most that much, and a burst of changes costs one
// save. One save runs at a time; a change made during it gets a save of its own afterwards.
class SaveScheduler {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Delay = std::chrono::milliseconds;
    static constexpr Delay SAVE_DELAY{2000};

    // What the scheduler asks of the window: run the timer once after a delay, start a save.
    struct Requests {
        std::function<void(Delay)> startTimer;
        std::function<void()> startSave;
    };

    SaveScheduler(Requests requests, Now now = Clock::now);

    void onChange();
    void onTimer();
    void onSaveFinished();
    // The close saves the whole board by itself: what was due is in its hands, and no save starts
    // until release(), which a close that the user called off makes.
    void hold();
    void release();

    bool saving() const { return saving_; }
    bool changesPending() const { return pending_; }

private:
    void startTimerForDue();

    Requests requests_;
    Now now_;
    bool pending_ = false;  // a change not yet handed to a save
    Clock::time_point due_{};
    bool timerRunning_ = false;
    bool saving_ = false;
    bool held_ = false;
};

}  // namespace harumo
