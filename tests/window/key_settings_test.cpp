#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "window/key_chord.h"
#include "window/key_settings.h"
#include "window/type_ahead.h"

namespace harumo {
namespace {

// date.ini's key text, as Qt writes it and as people write it by hand.
TEST(KeyChord, ReadsQtsPortableTextAndWritesItBack) {
    struct Case {
        const char* written;
        std::optional<std::string> read;  // as written back; nothing when refused
    };
    const Case cases[] = {
        {"Ctrl+Alt+Ins", "Ctrl+Alt+Ins"},
        {"ctrl+alt+insert", "Ctrl+Alt+Ins"},
        {" Shift + Ctrl + F9 ", "Ctrl+Shift+F9"},
        {"Meta+V", "Meta+V"},
        {"Win+Shift+v", "Shift+Meta+V"},
        {"Alt+1", "Alt+1"},
        {"Ctrl+Shift+`", "Ctrl+Shift+`"},
        {"Pause", "Pause"},
        {"Ctrl+PgDown", "Ctrl+PgDown"},
        {"Ctrl+Escape", "Ctrl+Esc"},
        {"F24", "F24"},
        {"F25", std::nullopt},
        {"F0", std::nullopt},
        {"F01", std::nullopt},
        {"Ctrl+Alt", std::nullopt},  // no key
        {"Ctrl+Ctrl+A", std::nullopt},
        {"Hyper+A", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"Ctrl++", std::nullopt},
        {"Ctrl+Alt+Ä", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<KeyChord> chord = parseKeyChord(c.written);
        EXPECT_EQ(chord ? std::optional{keyChordText(*chord)} : std::nullopt, c.read) << c.written;
    }
}

TEST(KeySettings, ShowAndPasteBackOfSectionKeys) {
    EXPECT_EQ(keySettingsOf({}), KeySettings{});
    EXPECT_EQ(keySettingsOf({}).chord, DEFAULT_DESKTOP_KEY);
    EXPECT_EQ(keySettingsOf({.show = ""}).use, DesktopKeyUse::Off);
    const KeySettings unknown = keySettingsOf({.show = "Ctrl+Nothing"});
    EXPECT_EQ(unknown.use, DesktopKeyUse::Unreadable);
    EXPECT_EQ(unknown.written, "Ctrl+Nothing");
    EXPECT_EQ(keySettingsOf({.show = "Alt+F3"}).chord, *parseKeyChord("Alt+F3"));
    EXPECT_EQ(keySettingsOf({.pasteBack = "0"}).pasteBack, PasteBack::Off);
    EXPECT_EQ(keySettingsOf({.pasteBack = "1"}).pasteBack, PasteBack::On);
    EXPECT_EQ(keySettingsOf({.pasteBack = "00"}).pasteBack, PasteBack::On);
}

TEST(TypeAhead, TextHoldsWhatWasTypedCaseFolded) {
    struct Case {
        const char* text;
        std::u32string sought;
        bool holds;
    };
    const Case cases[] = {
        {"Hello World", U"wor", true},
        {"Hello World", U"low", false},
        {"ÉCOLE", U"école", true},
        {"ŁÓDŹ", U"łódź", true},
        {"ΣΟΦΙΑ", U"σοφια", true},
        {"МОСКВА", U"москва", true},
        {"ＡＢＣ", U"ａｂｃ", true},
        {"ハルモ", U"ルモ", true},
        {"a\xFF"
         "bc",
         U"bc", true},  // a byte that is no UTF-8 breaks nothing after it
        {"", U"a", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textHolds(c.text, c.sought), c.holds) << c.text;
    }
}

TEST(TypeAhead, KeysWithinASecondMakeOneSearchFromTheFocusedRow) {
    SlotBoard board;
    board.setText(2, "apple pie");
    board.setText(5, "Apricot");
    board.setText(8, "banana");
    board.setText(12, "a plan");
    using namespace std::chrono_literals;
    const TypeAhead::Clock::time_point t0{};
    TypeAhead search;
    // A new search starts after the focused row, and goes round past the last.
    EXPECT_EQ(search.onCharacter(U'A', t0, board, 0), 2);
    // Within the second the search goes on from the row that has the focus, which still holds it.
    EXPECT_EQ(search.onCharacter(U'p', t0 + 900ms, board, 2), 2);
    EXPECT_EQ(search.onCharacter(U'r', t0 + 1800ms, board, 2), 5);
    // After a pause a new search; nothing found keeps the focus.
    EXPECT_EQ(search.onCharacter(U'z', t0 + 3s, board, 5), std::nullopt);
    EXPECT_EQ(search.onCharacter(U'b', t0 + 5s, board, 5), 8);
    // One letter again and again goes through the rows that hold it.
    EXPECT_EQ(search.onCharacter(U'n', t0 + 7s, board, 0), 8);
    EXPECT_EQ(search.onCharacter(U'n', t0 + 7500ms, board, 8), 12);
    EXPECT_EQ(search.onCharacter(U'n', t0 + 8s, board, 12), 8);
    // From the last row round to the first.
    board.setText(0, "zebra");
    EXPECT_EQ(search.onCharacter(U'z', t0 + 20s, board, 19), 0);
}

}  // namespace
}  // namespace harumo
