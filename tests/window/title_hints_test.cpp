#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/window/fake_window_ui.h"
#include "window/title_hints.h"

namespace harumo::testing {
namespace {

struct HoverCase {
    const char* name;
    std::vector<ButtonKind> path;        // the kinds of button the pointer crosses, in order
    std::vector<std::string> titlesSet;  // every title written, in order
};

class TitleHintsTest : public ::testing::TestWithParam<HoverCase> {};

TEST_P(TitleHintsTest, RewritesTheTitleOnlyWhenTheKindOfButtonChanges) {
    FakeWindowUi ui;
    TitleHints hints{ui};
    for (ButtonKind kind : GetParam().path) {
        hints.onButtonHover(kind);
    }
    std::vector<std::string> titles;
    for (const std::string& call : ui.calls) {
        titles.push_back(call.substr(std::string{"title "}.size()));
    }
    EXPECT_EQ(titles, GetParam().titlesSet);
}

using K = ButtonKind;
INSTANTIATE_TEST_SUITE_P(
    Pointer, TitleHintsTest,
    ::testing::Values(HoverCase{"EachKindHasItsHint",
                                {K::Paste, K::Copy, K::Lock, K::Tray},
                                {"データを貼り付ける", "データを取得する",
                                 "色を変える (ロックor非ロック)", "タスクトレイへ移動"}},
                      HoverCase{"PasteButtonToPasteButtonKeepsTheTitle",
                                {K::Paste, K::Paste},
                                {"データを貼り付ける"}},
                      // The start title counts as no hint: whichever kind comes first writes.
                      HoverCase{"TheTrayButtonFirstWritesItsHint",
                                {K::Tray, K::Tray, K::Lock},
                                {"タスクトレイへ移動", "色を変える (ロックor非ロック)"}},
                      HoverCase{"PasteToCopyAndBackRewritesTwice",
                                {K::Paste, K::Copy, K::Paste},
                                {"データを貼り付ける", "データを取得する", "データを貼り付ける"}}),
    [](const auto& testCase) { return std::string{testCase.param.name}; });

}  // namespace
}  // namespace harumo::testing
