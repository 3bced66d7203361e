#include "window/instance_claim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace harumo {
namespace {

using std::chrono::milliseconds;

struct Heard {
    milliseconds at;  // since the start began to ask
    HolderAnswer answer;
};

TEST(ClaimPatienceTest, BothBuildsWaitForABusyHolderAndForAClosingOneAsLongAsItCloses) {
    const struct {
        const char* name;
        std::vector<Heard> heard;
        std::vector<ClaimStep> steps;
    } cases[] = {
        {"shown at once", {{milliseconds{0}, HolderAnswer::Shown}}, {ClaimStep::HandOver}},
        {"silent while loading, then shown",
         {{milliseconds{200}, HolderAnswer::Silent},
          {milliseconds{6000}, HolderAnswer::Silent},
          {milliseconds{6100}, HolderAnswer::Shown}},
         {ClaimStep::AskAgain, ClaimStep::AskAgain, ClaimStep::HandOver}},
        {"silent past the wait",
         {{milliseconds{9900}, HolderAnswer::Silent}, {milliseconds{10000}, HolderAnswer::Silent}},
         {ClaimStep::AskAgain, ClaimStep::GiveUp}},
        {"not listening past the wait",
         {{milliseconds{5000}, HolderAnswer::NotThere},
          {milliseconds{10001}, HolderAnswer::NotThere}},
         {ClaimStep::AskAgain, ClaimStep::GiveUp}},
        {"a long close is waited for, and the wait starts again after it",
         {{milliseconds{200}, HolderAnswer::Closing},
          {milliseconds{9000}, HolderAnswer::Closing},
          {milliseconds{13000}, HolderAnswer::Closing},
          {milliseconds{22000}, HolderAnswer::NotThere},
          {milliseconds{23001}, HolderAnswer::NotThere}},
         {ClaimStep::AskAgain, ClaimStep::AskAgain, ClaimStep::AskAgain, ClaimStep::AskAgain,
          ClaimStep::GiveUp}},
        {"another user's program",
         {{milliseconds{0}, HolderAnswer::Stranger}},
         {ClaimStep::Refuse}},
    };
    for (const auto& each : cases) {
        const ClaimPatience::Clock::time_point began{};
        ClaimPatience patience{began};
        std::vector<ClaimStep> steps;
        for (const Heard& heard : each.heard) {
            steps.push_back(patience.after(heard.answer, began + heard.at));
        }
        EXPECT_EQ(steps, each.steps) << each.name;
    }
}

}  // namespace
}  // namespace harumo
