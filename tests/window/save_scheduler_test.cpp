#include "window/save_scheduler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace harumo {
namespace {

// Plays a script of events against the scheduler on a fake clock and writes down what it asks
// for. Steps: "c" a change, "t" the timer runs out, "f" the save finishes, "h" hold (a close
// begins), "r" release (the close was called off), "x" the save fails, "+N" N milliseconds pass.
std::string play(const std::string& script) {
    SaveScheduler::Clock::time_point now{};
    std::string asked;
    SaveScheduler scheduler{{[&](SaveScheduler::Delay delay) {
                                 asked += "timer " + std::to_string(delay.count()) + ", ";
                             },
                             [&] { asked += "save, "; }},
                            [&] { return now; }};
    std::istringstream steps{script};
    for (std::string step; steps >> step;) {
        if (step == "c") {
            scheduler.onChange();
        } else if (step == "t") {
            scheduler.onTimer();
        } else if (step == "f") {
            scheduler.onSaveFinished(SaveScheduler::SaveEnd::Saved);
        } else if (step == "x") {
            scheduler.onSaveFinished(SaveScheduler::SaveEnd::Failed);
        } else if (step == "h") {
            scheduler.hold();
        } else if (step == "r") {
            scheduler.release();
        } else if (step[0] == '+') {
            now += std::chrono::milliseconds{std::stoi(step.substr(1))};
        } else {
            ADD_FAILURE() << "unknown step " << step;
        }
    }
    return asked;
}

TEST(SaveSchedulerTest, SavesAboutTwoSecondsAfterTheFirstChangeOnceForABurst) {
    const struct {
        const char* name;
        const char* script;
        const char* asked;
    } cases[] = {
        {"one change", "c +2000 t", "timer 2000, save, "},
        {"a burst is one save", "c +300 c +900 c +800 t", "timer 2000, save, "},
        {"a timer with nothing due does nothing", "c +2000 t f +100 t", "timer 2000, save, "},
        {"a finished save with nothing new asks for nothing", "c +2000 t +50 f +5000",
         "timer 2000, save, "},
        {"a change during a save gets its own save after it, due from that change",
         "c +2000 t +500 c +500 f +1500 t", "timer 2000, save, timer 1500, save, "},
        {"a change long overdue when the save ends is saved at once", "c +2000 t +100 c +9000 f t",
         "timer 2000, save, timer 0, save, "},
        {"a timer that runs out during a save starts no second one", "c +2000 t +100 c +2000 t f",
         "timer 2000, save, timer 0, "},
        {"a change after a save starts the count again", "c +2000 t f +10000 c +2000 t",
         "timer 2000, save, timer 2000, save, "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script), c.asked) << c.name;
    }
}

// The close saves the whole board itself; a close the user calls off goes back to saving soon.
TEST(SaveSchedulerTest, AHoldForTheCloseStartsNothingUntilReleased) {
    const struct {
        const char* name;
        const char* script;
        const char* asked;
    } cases[] = {
        {"what was due goes to the close", "c +500 h +1500 t", "timer 2000, "},
        {"a close called off, its save failed, saves again soon", "c +500 h +1500 t r +2000 t",
         "timer 2000, timer 2000, save, "},
        {"changes while held wait for the release", "h c +3000 t r t", "timer 0, save, "},
        {"a save under way when held asks for nothing after it", "c +2000 t c h f",
         "timer 2000, save, "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script), c.asked) << c.name;
    }
}

// A failed save has nothing else to come and save the board: it is tried again by itself, ever
// less often, and a change meanwhile is saved as soon as any other.
TEST(SaveSchedulerTest, AFailedSaveIsTriedAgainAfterAGrowingPauseUntilOneSucceeds) {
    const struct {
        const char* name;
        const char* script;
        const char* asked;
    } cases[] = {
        {"the pause doubles from two seconds", "c +2000 t x +2000 t x +4000 t x +8000 t x +16000 t",
         "timer 2000, save, timer 2000, save, timer 4000, save, timer 8000, save, timer 16000, "
         "save, "},
        {"up to a minute", "c t x t x t x t x t x t x t x t x",
         "timer 2000, save, timer 2000, save, timer 4000, save, timer 8000, save, timer 16000, "
         "save, timer 32000, save, timer 60000, save, timer 60000, save, timer 60000, "},
        {"a success starts the pauses again", "c t x t f c t x",
         "timer 2000, save, timer 2000, save, timer 2000, save, timer 2000, "},
        {"a change during a long pause is saved within two seconds",
         "c t x t x t x t x +1000 c +2000 t",
         "timer 2000, save, timer 2000, save, timer 4000, "
         "save, timer 8000, save, timer 16000, timer 2000, save, "},
        {"a change during a failing save keeps its own time", "c t +1000 c +500 x +500 t",
         "timer 2000, save, timer 1500, save, "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(play(c.script), c.asked) << c.name;
    }
}

}  // namespace
}  // namespace harumo
