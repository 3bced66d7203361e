#include <gtest/gtest.h>

#include <string>

#include "tests/window/window_fixture.h"

namespace harumo::testing {
namespace {

using ClipboardExchangeTest = WindowFixture;
using Outcome = ClipboardRead::Outcome;

TEST_F(ClipboardExchangeTest, CopyPutsTheWholeTextInEveryLockState) {
    startWith("[DATA]\r\nK0=Cplain\r\nK1=Rred one@[CRLF]second line\r\nK2=G\r\n");
    const std::string expected[] = {"plain", "red one\r\nsecond line", ""};
    for (SlotIndex n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        static_cast<void>(window->onCopyClick(n));
        EXPECT_EQ(ui.clipboard.outcome, Outcome::Text);
        EXPECT_EQ(ui.clipboard.text, expected[n]);
    }
    EXPECT_EQ(ui.beeps, 0);
}

TEST_F(ClipboardExchangeTest, CopyThatCannotReachTheClipboardBeepsAndChangesNothing) {
    startWith("[DATA]\r\nK0=Ckept\r\n");
    ui.clipboardWritable = false;
    static_cast<void>(window->onCopyClick(0));
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(board().text(0), "kept");
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"put clipboard", "beep"}));
}

struct PasteCase {
    const char* name;
    ClipboardRead clipboard;
    std::string slotText;
    std::string label;
    int beeps;
};

class PasteTest : public WindowFixture, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(PasteTest, ReplacesTheSlotAndRelabelsTheRow) {
    startWith("[DATA]\r\nK5=Cold text\r\n");
    const PasteCase& c = GetParam();
    ui.clipboard = c.clipboard;
    window->onPasteClick(5);
    EXPECT_EQ(board().text(5), c.slotText);
    EXPECT_EQ(ui.rows[5].label, c.label);
    EXPECT_EQ(board().lockState(5), LockState::Unlocked);
    EXPECT_EQ(ui.beeps, c.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    Clipboard, PasteTest,
    ::testing::Values(
        PasteCase{"SeveralLinesKeepTheirBreaks",
                  {Outcome::Text, "first\r\nsecond\r\nthird"},
                  "first\r\nsecond\r\nthird",
                  "first ... secon",
                  0},
        PasteCase{"FortyCharactersShowFifteen",
                  {Outcome::Text, std::string(40, 'x')},
                  std::string(40, 'x'),
                  std::string(15, 'x'),
                  0},
        PasteCase{"AnEmptyTextClearsTheSlot", {Outcome::Text, ""}, "", "", 0},
        PasteCase{"TheTextEndsAtItsFirstNul",
                  {Outcome::Text, std::string{"before\0after\0", 13}},
                  "before",
                  "before",
                  0},
        PasteCase{"ANulFirstIsAnEmptyText", {Outcome::Text, std::string{"\0rest", 5}}, "", "", 0},
        // Whatever the clipboard held, no text that arrived is no reason to lose
        // the slot's: each of these keeps it and beeps.
        PasteCase{"NoTextKeepsTheSlot", {Outcome::NoText, {}}, "old text", "old text", 1},
        PasteCase{"UnreadableClipboardKeepsTheSlot",
                  {Outcome::Unavailable, {}},
                  "old text",
                  "old text",
                  1},
        PasteCase{"RefusedTextKeepsTheSlot", {Outcome::Refused, {}}, "old text", "old text", 1},
        PasteCase{"SilentOwnerKeepsTheSlot", {Outcome::TimedOut, {}}, "old text", "old text", 1},
        PasteCase{"DataThatIsNotTextKeepsTheSlot",
                  {Outcome::NotText, "\x01\x02"},
                  "old text",
                  "old text",
                  1},
        PasteCase{
            "TextTooLargeKeepsTheSlot", {Outcome::OutOfMemory, {}}, "old text", "old text", 1}),
    [](const auto& testCase) { return std::string{testCase.param.name}; });

TEST_F(ClipboardExchangeTest, LockedSlotIsNeverPastedInto) {
    startWith("[DATA]\r\nK0=Rred\r\nK1=Ggreen\r\n");
    ui.clipboard = {Outcome::Text, "intruder"};
    window->onPasteClick(0);
    window->onPasteClick(1);
    EXPECT_EQ(board().text(0), "red");
    EXPECT_EQ(board().text(1), "green");
    EXPECT_TRUE(ui.calls.empty());
}

TEST_F(ClipboardExchangeTest, CopyThenPasteDuplicatesTheTextExactly) {
    const std::string text = "tab\there, ハルモ 😀\r\nlone\nbreaks\r  ";
    start();
    ui.clipboard = {Outcome::Text, text};
    window->onPasteClick(0);
    static_cast<void>(window->onCopyClick(0));
    window->onPasteClick(7);
    EXPECT_EQ(board().text(7), text);
}

}  // namespace
}  // namespace harumo::testing
