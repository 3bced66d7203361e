#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "store/store_wording.h"
#include "window/win32/phrases.h"
#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {
namespace {

struct TableCase {
    UINT id;
    std::wstring english;
    std::wstring japanese;
};

TEST(UiStringsTest, EachLanguageHasItsOwnTable) {
    const HMODULE self = GetModuleHandleW(nullptr);
    const TableCase cases[] = {
        {IDS_PREVIEW_EMPTY, L"(empty slot)", L"(空のスロット)"},
        // The last string of a block of sixteen, and the first of the next.
        {IDS_NAME_COPY, L"Slot %1: %2 — copy", L"スロット %1: %2 — コピー"},
        {IDS_NAME_COPY_EMPTY, L"Slot %1: empty — copy", L"スロット %1: 空 — コピー"},
        {IDS_TIP_TRAY, L"Move to the task tray", L"タスクトレイへ移動"},
        {IDS_MESSAGE_TITLE, L"Harumo", L"ハルモ"},
        {IDS_START_FAILED, L"Harumo could not start.", L"ハルモを起動できませんでした。"},
    };
    for (const TableCase& c : cases) {
        EXPECT_EQ(loadUiString(self, c.id, UiLanguage::English), c.english) << c.id;
        EXPECT_EQ(loadUiString(self, c.id, UiLanguage::Japanese), c.japanese) << c.id;
    }
    EXPECT_EQ(loadUiString(self, 9999, UiLanguage::Japanese), L"");
}

// The English table says what the store says without one, phrase for phrase; the Japanese one
// keeps the places of the path and the system's part.
TEST(UiStringsTest, TheReasonsOfFailuresComeFromTheTables) {
    const HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_TRUE(storeWordingOf(self, UiLanguage::English) == StoreWording{});
    const StoreWording japanese = storeWordingOf(self, UiLanguage::Japanese);
    EXPECT_EQ(japanese.readOnly, "%1 は読み取り専用です");
    EXPECT_EQ(japanese.folderGone, "フォルダー %1 はもうありません");
    EXPECT_EQ(japanese.cannotReplace, "%1 を置き換えられません: %2");
    EXPECT_EQ(japanese.nameHeldByStranger, "別のユーザーのプログラムがその名前を使っています");
}

// The tests run Wine in a Japanese locale.
TEST(UiStringsTest, AJapaneseUiLanguageChoosesJapanese) {
    EXPECT_EQ(userUiLanguage(), UiLanguage::Japanese);
    EXPECT_EQ(uiString(IDS_TIP_PASTE),
              "クリップボードのテキストをこのスロットに取り込み、スロットのテキストと置き換えます");
}

// The tooltips say what a press does, where "paste" was read the wrong way round.
TEST(UiStringsTest, TheButtonTipsSayWhatAPressDoesInBothLanguages) {
    const HMODULE self = GetModuleHandleW(nullptr);
    struct Case {
        UINT id;
        const wchar_t* english;
        const wchar_t* japanese;
    };
    const Case cases[] = {
        {IDS_TIP_PASTE, L"Take the clipboard's text into this slot, in place of its text",
         L"クリップボードのテキストをこのスロットに取り込み、スロットのテキストと置き換えます"},
        {IDS_TIP_PASTE_LOCKED, L"This slot is locked: P does not replace its text",
         L"このスロットはロック中です: P ではテキストを置き換えません"},
        {IDS_TIP_COPY, L"Click: put this text on the clipboard",
         L"クリック: このテキストをクリップボードに入れます"},
        {IDS_TIP_LOCK,
         L"Change the colour: grey C is unlocked; red R and light green G lock the slot",
         L"色を変える: 灰色の C はロックなし、赤の R と薄緑の G はロック"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(loadUiString(self, c.id, UiLanguage::English), c.english) << c.id;
        EXPECT_EQ(loadUiString(self, c.id, UiLanguage::Japanese), c.japanese) << c.id;
    }
}

}  // namespace
}  // namespace harumo::win32
