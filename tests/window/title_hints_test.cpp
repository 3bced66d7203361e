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
                      HoverCase{"PasteToCopyAndBackRewritesTwice",
                                {K::Paste, K::Copy, K::Paste},
                                {"データを貼り付ける", "データを取得する", "データを貼り付ける"}}),
    [](const auto& testCase) { return std::string{testCase.param.name}; });

TEST(TitleHintCode, StartsAtZeroAndNeverReturnsToIt) {
    FakeWindowUi ui;
    TitleHints hints{ui};
    EXPECT_EQ(hints.hintCode(), 0);
    const std::pair<ButtonKind, int> steps[] = {
        {K::Tray, 4}, {K::Lock, 3}, {K::Copy, 2}, {K::Paste, 1}};
    for (auto [kind, code] : steps) {
        hints.onButtonHover(kind);
        EXPECT_EQ(hints.hintCode(), code);
    }
}

}  // namespace
}  // namespace harumo::testing
