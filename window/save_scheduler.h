#pragma once

#include <chrono>
#include <functional>

namespace harumo {

// When to save after a change: about two seconds after the first change that is not yet in the
// file, so that a kill or a power cut loses at most that much, and a burst of changes costs one
// save. One save runs at a time; a change made during it gets a save of its own afterwards. A
// save that fails is tried again by itself, after a pause that doubles from two seconds up to a
// minute, until one succeeds; a change meanwhile is tried within the usual two seconds.
class SaveScheduler {
public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    using Delay = std::chrono::milliseconds;
    static constexpr Delay SAVE_DELAY{2000};
    static constexpr Delay LONGEST_RETRY_PAUSE{60000};

    // What the scheduler asks of the window: run the timer once after a delay (a new request
    // replaces a running one), start a save.
    struct Requests {
        std::function<void(Delay)> startTimer;
        std::function<void()> startSave;
    };

    enum class SaveEnd { Saved, Failed };

    SaveScheduler(Requests requests, Now now = Clock::now);

    void onChange();
    void onTimer();
    void onSaveFinished(SaveEnd end);
    // The close saves the whole board by itself: what was due is in its hands, and no save starts
    // until release(), which a close that the user called off makes, its own save having failed.
    void hold();
    void release();

private:
    void dueIn(Delay delay);
    void startTimerForDue();

    Requests requests_;
    Now now_;
    bool pending_ = false;  // a change not yet handed to a save, or one whose save failed
    Clock::time_point due_{};
    bool timerRunning_ = false;
    Clock::time_point timerDue_{};
    bool saving_ = false;
    bool held_ = false;
    Delay retryPause_ = SAVE_DELAY;  // after the next failure
};

}  // namespace harumo
