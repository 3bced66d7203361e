#include "window/clipboard_wait.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

TEST(ClipboardWaitTest, TheWindowPaintsAndHearsClosesButTakesNoClicksOrKeys) {
    const struct {
        WaitInput input;
        WaitHandling handling;
    } cases[] = {
        {WaitInput::Paint, WaitHandling::Serve},
        {WaitInput::PointerMove, WaitHandling::Serve},
        {WaitInput::FrameGesture, WaitHandling::Serve},
        {WaitInput::CloseRequest, WaitHandling::Serve},
        {WaitInput::ProgramRequest, WaitHandling::Serve},
        {WaitInput::PointerPress, WaitHandling::Drop},
        {WaitInput::PointerDrag, WaitHandling::Drop},
        {WaitInput::Wheel, WaitHandling::Drop},
        {WaitInput::Key, WaitHandling::Drop},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(handlingDuringClipboardWait(each.input), each.handling)
            << static_cast<int>(each.input);
    }
}

// The toolkit's side of a close that waited: it runs the close as it runs any other.
struct RecordingCloses : DeferredCloseRole {
    MainWindow* window = nullptr;
    std::vector<CloseOrigin> origins;
    std::vector<AfterClose> outcomes;
    std::optional<ClipboardRead> underWay;  // what the read under way brings when asked now
    void runDeferredClose(CloseOrigin origin) override {
        origins.push_back(origin);
        outcomes.push_back(window->onCloseRequest(origin));
    }
    std::optional<ClipboardRead> finishClipboardReadNow() override { return underWay; }
};

class CloseDuringClipboardWaitTest : public WindowFixture {
protected:
    void SetUp() override {
        start();
        closes.window = window.get();
        closes.origins.clear();
        closes.outcomes.clear();
        closes.underWay.reset();
        window->setDeferredCloseRole(closes);
    }
    RecordingCloses closes;
};

// A close that arrives while the paste waits runs after it, with the paste in the file.
TEST_F(CloseDuringClipboardWaitTest, TheCloseRunsAfterThePasteWithItsOrigin) {
    const struct {
        const char* name;
        std::vector<CloseOrigin> arriving;
        CloseOrigin run;
    } cases[] = {
        {"the close box", {CloseOrigin::User}, CloseOrigin::User},
        {"a signal", {CloseOrigin::Signal}, CloseOrigin::Signal},
        {"the end of the session", {CloseOrigin::SessionEnd}, CloseOrigin::SessionEnd},
        {"a signal after the close box",
         {CloseOrigin::User, CloseOrigin::Signal},
         CloseOrigin::Signal},
        {"the close box after the session's end",
         {CloseOrigin::SessionEnd, CloseOrigin::User},
         CloseOrigin::SessionEnd},
    };
    for (const auto& each : cases) {
        SetUp();
        ui.clipboard = {ClipboardRead::Outcome::Text, "pasted late"};
        std::vector<AfterClose> meanwhile;
        std::optional<ShowOutcome> shownMeanwhile;
        ui.whileClipboardWaits = [&] {
            for (const CloseOrigin origin : each.arriving) {
                meanwhile.push_back(window->onCloseRequest(origin));
            }
            shownMeanwhile = window->onShowRequest();
        };
        window->onPasteClick(4);
        EXPECT_EQ(meanwhile, std::vector<AfterClose>(each.arriving.size(), AfterClose::Deferred))
            << each.name;
        EXPECT_EQ(shownMeanwhile, ShowOutcome::Closing) << each.name;
        EXPECT_EQ(closes.origins, std::vector<CloseOrigin>{each.run}) << each.name;
        EXPECT_EQ(closes.outcomes, std::vector<AfterClose>{AfterClose::Quit}) << each.name;
        EXPECT_TRUE(window->closed()) << each.name;
        EXPECT_EQ(reload().text(4), "pasted late") << each.name;
    }
}

// Windows ends the process as soon as the end of the session is handled: that close takes the
// read under way as far as the toolkit can bring it, and the paste's own return changes nothing.
TEST_F(CloseDuringClipboardWaitTest, ACopyHoldsTheCloseAsWellAndAnEndThatCannotWaitTakesThePaste) {
    ui.whileClipboardWaits = [&] {
        EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Deferred);
    };
    static_cast<void>(window->onCopyClick(0));
    EXPECT_EQ(closes.origins, std::vector<CloseOrigin>{CloseOrigin::User});

    for (const bool reached : {true, false}) {
        SetUp();
        const std::string before = board().text(4);
        ui.clipboard = {ClipboardRead::Outcome::Text, "returned after the end"};
        if (reached) {
            closes.underWay = ClipboardRead{ClipboardRead::Outcome::Text, "taken at the end"};
        }
        ui.whileClipboardWaits = [&] {
            EXPECT_EQ(window->onCloseRequest(CloseOrigin::SessionEnd, CloseTiming::Now),
                      AfterClose::Quit);
        };
        window->onPasteClick(4);
        EXPECT_TRUE(closes.origins.empty());
        EXPECT_TRUE(window->closed());
        EXPECT_EQ(reload().text(4), reached ? "taken at the end" : before) << reached;
        EXPECT_EQ(board().text(4), reload().text(4)) << "the paste's own return changed it";
    }
}

TEST_F(CloseDuringClipboardWaitTest, APasteWithoutACloseEndsNothing) {
    ui.clipboard = {ClipboardRead::Outcome::Text, "plain"};
    window->onPasteClick(2);
    EXPECT_TRUE(closes.origins.empty());
    EXPECT_FALSE(window->closed());
    EXPECT_EQ(window->onCloseRequest(CloseOrigin::User), AfterClose::Quit);
}

}  // namespace
}  // namespace harumo::testing
