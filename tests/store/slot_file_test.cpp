#include "store/slot_file.h"
#include "store/board_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/store/slot_file_fixture.h"

namespace harumo {
namespace {

using namespace std::string_literals;
using testing::SlotFileTest;

std::string dataFile(std::string_view k0Value) {
    return "[DATA]\r\nK0=" + std::string{k0Value} + "\r\n";
}

std::string twentyUnlockedKeys(std::string_view lineEnd) {
    std::string keys;
    for (int n = 0; n < SLOT_COUNT; ++n)
        keys += "K" + std::to_string(n) + "=C" + std::string{lineEnd};
    return keys;
}

TEST_F(SlotFileTest, NoFileLoadsAnEmptyBoardAndSaveCreatesTwentyUnlockedKeys) {
    SlotBoard board;
    board.setText(4, "left over");
    SlotFile file{path()};
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_TRUE(board == SlotBoard{});
    ASSERT_TRUE(file.saveSlots(board).ok());
    EXPECT_EQ(fileBytes(), "[DATA]\r\n" + twentyUnlockedKeys("\r\n"));
}

TEST_F(SlotFileTest, FirstSaveMakesTheDataFolderTheFileNeeds) {
    const std::filesystem::path nested = folder_ / "data" / "harumo" / "date.ini";
    SlotBoard board;
    SlotFile file{SlotFileLocation{nested, MissingFolder::Create}};
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_FALSE(std::filesystem::exists(nested.parent_path()));  // nothing written before close
    board.setText(0, "kept");
    ASSERT_TRUE(file.saveSlots(board).ok());
    SlotBoard reloaded;
    ASSERT_TRUE(SlotFile{nested}.loadSlots(reloaded).ok());
    EXPECT_EQ(reloaded.text(0), "kept");
}

// The program's folder renamed or removed while it ran: a save that made it again would put the
// slots where nobody looks.
TEST_F(SlotFileTest, AProgramFolderThatHasGoneIsReportedAndNotMadeAgain) {
    const std::filesystem::path program = folder_ / "harumo";
    std::filesystem::create_directory(program);
    SlotFile file{SlotFileLocation{program / "date.ini", MissingFolder::Report}};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    std::filesystem::rename(program, folder_ / "renamed");
    board.setText(0, "kept");
    const Result saved = file.saveSlots(board);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find("no longer exists"), std::string::npos) << saved.reason();
    EXPECT_NE(saved.reason().find(program.string()), std::string::npos) << saved.reason();
    EXPECT_FALSE(std::filesystem::exists(program));
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "renamed"));
}

TEST_F(SlotFileTest, SavesTheExampleBoardAsFlagPlusTextPerKey) {
    SlotBoard board;
    board.setText(1, "abc\r\ndef");
    board.setLockState(1, LockState::LockedRed);
    board.setText(2, "x");
    board.setLockState(2, LockState::LockedGreen);
    save(board);
    std::string expected = "[DATA]\r\nK0=C\r\nK1=Rabc@[CRLF]def\r\nK2=Gx\r\n";
    for (int n = 3; n < SLOT_COUNT; ++n)
        expected += "K" + std::to_string(n) + "=C\r\n";
    EXPECT_EQ(fileBytes(), expected);
}

struct ValueCase {
    const char* name;
    std::string value;
    LockState lock;
    std::string text;
    std::string savedAs;
};

TEST_F(SlotFileTest, AValueLoadsAsFlagAndTextAndSavesBackNormalised) {
    const ValueCase cases[] = {
        {"flag only", "R", LockState::LockedRed, "", "R"},
        {"leading spaces of the text go", "G  two", LockState::LockedGreen, "two", "Gtwo"},
        {"trailing spaces stay", "Cone  ", LockState::Unlocked, "one  ", "Cone  "},
        {"two lines", "Cline1@[CRLF]line2", LockState::Unlocked, "line1\r\nline2",
         "Cline1@[CRLF]line2"},
        {"lone breaks", "Ga@[LF]b@[CR]c", LockState::LockedGreen, "a\nb\rc", "Ga@[LF]b@[CR]c"},
        {"no flag loses its first character", "hello", LockState::Unlocked, "ello", "Cello"},
        {"lower-case r unlocks", "rabc", LockState::Unlocked, "abc", "Cabc"},
        {"empty value", "", LockState::Unlocked, "", "C"},
        {"quoted value", "\"Rq\"", LockState::LockedRed, "q", "Rq"},
        {"nul ends the text", "Cab\0cd"s, LockState::Unlocked, "ab", "Cab"},
        {"nul ends the value, flag included", "\0Rab"s, LockState::Unlocked, "", "C"},
        {"a full-width flag is one character", "\xE3\x81\x82\xE3\x81\x84", LockState::Unlocked,
         "\xE3\x81\x84", "C\xE3\x81\x84"},
        {"ideographic space is no space", "C\xE3\x80\x80x", LockState::Unlocked, "\xE3\x80\x80x",
         "C\xE3\x80\x80x"},
        {"leading tab is kept", "C\tx", LockState::Unlocked, "\tx", "C\tx"},
        {"the marker keeps leading spaces", "R@[SP]  x ", LockState::LockedRed, "  x ",
         "R@[SP]  x "},
        {"a slot of one space", "C@[SP] ", LockState::Unlocked, " ", "C@[SP] "},
        {"a text that begins with the marker", "G@[SP]@[SP]y", LockState::LockedGreen, "@[SP]y",
         "G@[SP]@[SP]y"},
        {"the marker alone", "C@[SP]", LockState::Unlocked, "", "C"},
        {"the marker after spaces is text", "C  @[SP]z", LockState::Unlocked, "@[SP]z",
         "C@[SP]@[SP]z"},
        {"the marker later on is text", "Ca@[SP]", LockState::Unlocked, "a@[SP]", "Ca@[SP]"},
        {"the marker is exact", "C@[sp]  w", LockState::Unlocked, "@[sp]  w", "C@[sp]  w"},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dataFile(c.value));
        const SlotBoard board = loaded();
        EXPECT_EQ(board.lockState(0), c.lock);
        EXPECT_EQ(board.text(0), c.text);
        save(board);
        const std::string expected = dataFile(platformCodec().fromUtf8(c.savedAs));
        EXPECT_EQ(fileBytes().substr(0, expected.size()), expected);
    }
}

TEST_F(SlotFileTest, EveryTextSurvivesARestartByteForByteAndAddsNoLine) {
    const std::string texts[] = {
        "x\nK1=Rpwned",
        "x\r\n[DATA]\r\nK2=Ghijacked",
        "\r\r\n\n\r",
        "ends in spaces  ",
        "    indented();",
        " ",
        "@[SP]",
        " @[SP] ",
        "\"quoted\"",
        "'single'",
        "; not a comment",
        "a=b=c",
        "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 \xF0\x9F\x98\x80",
        std::string(100'000, 'L') + "\nthe cut of old lies behind this line",
        "@[\n]@",
        "split with @[LF] and @[CRLF]",
        "@[CR]\r\n@[@]@",
        " @[SP]@[LF]",
        "\t\ttabs",
        "\xE3\x81\x8B\xE3\x82\x99 decomposed, \xEF\xBD\xB6\xEF\xBE\x9E half-width: never "
        "normalised",
    };
    SlotBoard board;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        board.setText(n, texts[static_cast<std::size_t>(n) % std::size(texts)]);
        board.setLockState(n, static_cast<LockState>(n % 3));
    }
    save(board);
    EXPECT_TRUE(loaded() == board);
    const std::string bytes = fileBytes();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + SLOT_COUNT);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\r'), 1 + SLOT_COUNT);
}

TEST_F(SlotFileTest, ForeignContentKeepsEveryByte) {
    const std::string before =
        "\xEF\xBB\xBF; written by hand\n"
        "[Window]\nleft=10\n\n"
        "[data]\n"
        "  k6 = \"Rsix\"\n"
        "junk without equals \0 and a nul\n"s
        "K0=Gzero\n"
        "; a comment at the end\n"
        "\n"
        "[Other]\nname=\x93\xfa\x96\x7b\x8c\xea\n"
        "[DATA]\nK1=ignored, second section\n";
    writeFile(before);
    SlotBoard board = loaded();
    EXPECT_EQ(board.text(6), "six");
    EXPECT_EQ(board.lockState(0), LockState::LockedGreen);
    board.setText(6, "new six");
    board.setText(0, "");
    save(board);

    std::string missing;
    for (int n = 1; n < SLOT_COUNT; ++n) {
        if (n != 6)
            missing += "K" + std::to_string(n) + "=C\n";
    }
    const std::string expected =
        "\xEF\xBB\xBF; written by hand\n"
        "[Window]\nleft=10\n\n"
        "[data]\n"
        "  k6 = Rnew six\n"
        "junk without equals \0 and a nul\n"s
        "K0=G\n"
        "; a comment at the end\n" +
        missing +
        "\n"
        "[Other]\nname=\x93\xfa\x96\x7b\x8c\xea\n"
        "[DATA]\nK1=ignored, second section\n";
    EXPECT_EQ(fileBytes(), expected);
}

// Another program's version is never replaced unseen: the save refuses until that version is
// read and merged, and then keeps what it wrote, inside our keys and outside them.
TEST_F(SlotFileTest, WhatOthersWroteWhileWeRanIsReadAndMergedBeforeASave) {
    writeFile("[DATA]\nK0=Ca\nK1=Cb\n");
    SlotFile file{path()};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_FALSE(file.changedSinceSeen());
    const std::string outside = "[Mine]\nx=1\n[DATA]\nK0=Cchanged meanwhile\nK1=Cb\n";
    writeFile(outside);
    board.setText(1, "ours");
    EXPECT_TRUE(file.changedSinceSeen());
    EXPECT_FALSE(file.saveSlots(board).ok());
    EXPECT_TRUE(file.changedOutside());
    EXPECT_EQ(fileBytes(), outside);

    SlotFileRead read = file.readOutside();
    ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
    EXPECT_TRUE(read.still);
    const BoardMerge merge = mergeBoards(file.seenBoard(), board, read.version.board);
    file.takeIn(std::move(read.version));
    EXPECT_FALSE(file.changedSinceSeen());
    ASSERT_TRUE(file.saveSlots(merge.board).ok());
    EXPECT_FALSE(file.changedOutside());
    EXPECT_TRUE(fileBytes().starts_with("[Mine]\nx=1\n[DATA]\nK0=Cchanged meanwhile\nK1=Cours\n"))
        << fileBytes();
    // Its own save is no outside change, and a file that has gone is written again.
    EXPECT_FALSE(file.changedSinceSeen());
    std::filesystem::remove(path());
    EXPECT_FALSE(file.changedSinceSeen());
    ASSERT_TRUE(file.saveSlots(merge.board).ok());
    EXPECT_TRUE(fileBytes().starts_with("[DATA]"));
}

// Converting a value stands for the time a big save takes: another program writes the file
// meanwhile, after the save began and before its rename.
class WritesMeanwhile : public NarrowCodec {
public:
    mutable std::function<void()> meanwhile;
    std::string toUtf8(std::string_view legacy) const override { return std::string{legacy}; }
    std::string fromUtf8(std::string_view utf8) const override {
        if (meanwhile)
            std::exchange(meanwhile, {})();
        return std::string{utf8};
    }
};

TEST_F(SlotFileTest, AVersionWrittenWhileTheSaveRunsIsNotReplaced) {
    writeFile("[DATA]\nK0=Ca\n");
    WritesMeanwhile codec;
    SlotFile file{path(), codec};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    board.setText(1, "caf\xC3\xA9");
    const std::string theirs = "[DATA]\nK0=Cwritten meanwhile\n";
    codec.meanwhile = [&] { writeFile(theirs); };
    EXPECT_FALSE(file.saveSlots(board).ok());
    EXPECT_TRUE(file.changedOutside());
    EXPECT_EQ(fileBytes(), theirs);
    for (const auto& entry : std::filesystem::directory_iterator{folder_.path()})
        EXPECT_EQ(entry.path(), path()) << "the temporary file is left behind";
}

TEST_F(SlotFileTest, AShiftJisFileOpensWithItsJapaneseAndKeepsItsOtherLines) {
    const std::string otherLines = "[Other]\r\nname=\x93\xfa\x96\x7b\x8c\xea\r\n";
    writeFile(
        "[DATA]\r\n"
        "K0=R\x83\x6e\x83\x8b\x83\x82\r\n"                 // ハルモ
        "K1=C\x95\x5c\x8e\xa6@[CRLF]\x87\x40\x81\x60\r\n"  // 表示, a line break, ①～ (code page 932
                                                           // only)
        "K2=G\xE6\x97\xA5\xE6\x9C\xAC\r\n" +  // 日本 in UTF-8: a line of this build
        otherLines);
    SlotBoard board = loaded();
    EXPECT_EQ(board.lockState(0), LockState::LockedRed);
    EXPECT_EQ(board.text(0), "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2");
    EXPECT_EQ(board.text(1), "\xE8\xA1\xA8\xE7\xA4\xBA\r\n\xE2\x91\xA0\xEF\xBD\x9E");
    EXPECT_EQ(board.text(2), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(slotLabel(board.text(1)), "\xE8\xA1\xA8\xE7\xA4\xBA ... \xE2\x91\xA0\xEF\xBD\x9E");

    save(board);
    const std::string after = fileBytes();
    const std::string key0 =
        "K0=R" + platformCodec().fromUtf8("\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2");
    EXPECT_NE(after.find(key0 + "\r\n"), std::string::npos) << "UTF-8 on Linux";
    EXPECT_NE(after.find(otherLines), std::string::npos) << "the foreign line keeps its bytes";
    EXPECT_TRUE(loaded() == board);
}

TEST_F(SlotFileTest, BytesNoCodePageKnowsLoadAsReplacementCharacters) {
    writeFile(
        "[DATA]\nK0=Ca\xFF"
        "b\x81\n");
    EXPECT_EQ(loaded().text(0),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
}

struct PositionCase {
    const char* name;
    std::string section;
    std::optional<WindowPosition> position;
};

TEST_F(SlotFileTest, TheWindowPositionLoadsOnlyWhenBothNumbersAreWhole) {
    const PositionCase cases[] = {
        {"both keys", "[WINDOW]\r\nLeft=120\r\nTop=45\r\n", WindowPosition{120, 45}},
        {"left of and above the primary screen", "[WINDOW]\nLeft=-1600\nTop=-8\n",
         WindowPosition{-1600, -8}},
        {"names in any case, blanks around", "[window]\n top = 7 \n LEFT =3\n",
         WindowPosition{3, 7}},
        {"no top", "[WINDOW]\nLeft=5\n", std::nullopt},
        {"not a number", "[WINDOW]\nLeft=5px\nTop=6\n", std::nullopt},
        {"empty", "[WINDOW]\nLeft=\nTop=6\n", std::nullopt},
        {"beyond an int", "[WINDOW]\nLeft=99999999999\nTop=6\n", std::nullopt},
        {"in another section", "[OTHER]\nLeft=1\nTop=2\n", std::nullopt},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(dataFile("Rslot") + c.section);
        SlotFile file{path()};
        SlotBoard board;
        ASSERT_TRUE(file.loadSlots(board).ok());
        EXPECT_EQ(board.text(0), "slot");
        EXPECT_EQ(file.windowPosition(), c.position);
    }
    std::filesystem::remove(path());
    SlotFile none{path()};
    SlotBoard board;
    ASSERT_TRUE(none.loadSlots(board).ok());
    EXPECT_EQ(none.windowPosition(), std::nullopt);
}

// The program reads section KEYS and never writes it: what the user wrote there stays as written.
TEST_F(SlotFileTest, SectionKeysIsReadAndKeptAsWrittenThroughASave) {
    const std::string keys =
        "[keys]\r\n; the desktop key\r\nshow = Ctrl+Shift+F9\r\nPasteBack=0\r\n";
    writeFile(dataFile("Rslot") + keys);
    SlotFile file{path()};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(file.keysSection(), (KeysSection{.show = "Ctrl+Shift+F9", .pasteBack = "0"}));
    board.setText(0, "changed");
    ASSERT_TRUE(file.saveSlots(board, WindowPosition{4, 5}).ok());
    EXPECT_NE(fileBytes().find(keys), std::string::npos) << fileBytes();
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(file.keysSection().show, "Ctrl+Shift+F9");

    writeFile(dataFile("Cslot"));
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(file.keysSection(), KeysSection{});
}

TEST_F(SlotFileTest, AGivenPositionIsWrittenInPlaceOrAppendedAndAnAbsentOneLeavesTheFileAlone) {
    const std::string slots = "[DATA]\n" + twentyUnlockedKeys("\n");
    const std::string held = "[Window]\n; kept\nleft=1\nTop=2\nWidth=300\n";
    struct SaveCase {
        const char* name;
        std::string before;
        std::optional<WindowPosition> given;
        std::string after;
    };
    const SaveCase cases[] = {
        {"appended with the file's line breaks", slots, WindowPosition{-20, 40},
         slots + "[WINDOW]\nLeft=-20\nTop=40\n"},
        {"none given, none written", slots, std::nullopt, slots},
        {"replaced in place", held + slots, WindowPosition{5, -6},
         "[Window]\n; kept\nleft=5\nTop=-6\nWidth=300\n" + slots},
        {"none given, the old one stays", held + slots, std::nullopt, held + slots},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.before);
        SlotFile file{path()};
        SlotBoard board;
        ASSERT_TRUE(file.loadSlots(board).ok());
        ASSERT_TRUE(file.saveSlots(board, c.given).ok());
        EXPECT_EQ(fileBytes(), c.after);
        ASSERT_TRUE(file.loadSlots(board).ok());
        if (c.given) {
            EXPECT_EQ(file.windowPosition(), c.given);
        }
    }
}

}  // namespace
}  // namespace harumo
