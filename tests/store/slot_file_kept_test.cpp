// A save while the slot file is still the one the last load or save saw writes the lines it kept
// from then, without reading the file again; and what it writes is what a save that reads the
// file writes, byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "store/slot_file.h"

#include "store/board_merge.h"
#include "tests/store/slot_file_fixture.h"
#include "tests/support/last_write.h"

namespace harumo {
namespace {

using namespace std::string_literals;
using testing::SlotFileTest;

SlotBoard someSlots() {
    SlotBoard board;
    board.setText(0, "first\r\nline @[LF]");
    board.setLockState(0, LockState::LockedRed);
    board.setText(7, "  indented\n\tcode");
    board.setText(19, "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2");
    return board;
}

// Files of every shape a save deals with: missing keys and sections, foreign lines between and
// after, other line ends, a byte order mark, UTF-16, keys twice, values quoted.
TEST_F(SlotFileTest, ASaveFromTheKeptLinesWritesWhatASaveThatReadsTheFileWrites) {
    const std::string utf16Body =
        "[\0D\0A\0T\0A\0]\0\r\0\n\0K\0"
        "0\0=\0C\0x\0\r\0\n\0"s;
    const std::string files[] = {
        "",
        "[DATA]\r\nK0=Cold\r\nK1=Rold\r\n",
        "\xEF\xBB\xBF; mine\n[Other]\na=1\n\n[data]\nk5 = \"Gq\"\n; "
        "between\nK5=Cagain\n\n\n[Tail]\n",
        "[DATA]\rK3=C3\r[WINDOW]\rLeft=4\rTop=5\r[DATA]\rK4=Cnot ours\r",
        "[WINDOW]\nLeft=x\n[DATA]\nK19=Clast",
        "\xFF\xFE" + utf16Body + "z",
        "\xFF\xFE\xFF\xFE" + utf16Body,
    };
    const std::optional<WindowPosition> positions[] = {std::nullopt, WindowPosition{-3, 9}};
    for (const std::string& before : files) {
        for (const auto& position : positions) {
            SCOPED_TRACE(::testing::PrintToString(before) + (position ? " with" : " without") +
                         " a position");
            writeFile(before);
            ASSERT_TRUE(SlotFile{path()}.saveSlots(someSlots(), position).ok());
            const std::string read = fileBytes();

            writeFile(before);
            SlotFile kept{path()};
            SlotBoard board;
            ASSERT_TRUE(kept.loadSlots(board).ok());
            ASSERT_TRUE(kept.saveSlots(someSlots(), position).ok());
            EXPECT_EQ(fileBytes(), read) << "the first save, from what the load kept";
            board.setText(3, "again");
            ASSERT_TRUE(kept.saveSlots(board, std::nullopt).ok());
            const std::string again = fileBytes();
            ASSERT_TRUE(SlotFile{path()}.saveSlots(board, std::nullopt).ok());
            EXPECT_EQ(again, fileBytes()) << "the next save, from what the first one kept";
        }
    }
}

// Another program's write that leaves the file's identity as it was is the one thing a save from
// the kept lines cannot see; every other change makes the save refuse until the file is read
// again and merged, and then keep what that read found.
TEST_F(SlotFileTest, ASaveReadsTheFileAgainOnlyWhenItsIdentityChanged) {
    const std::string mine = "[Mine]\nx=1\n[DATA]\nK0=Ca\n";
    const std::string theirs = "[Hers]\ny=2\n[DATA]\nK0=Cb\n";  // of the same size
    const auto rewrite = [&](std::chrono::seconds shift) {
        const testing::LastWrite time{path()};
        writeFile(theirs);
        time.putBack(path(), shift);
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string keptSection;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, "[Mine]\nx=1\n"},
        {"written, its time put back", [&] { rewrite(std::chrono::seconds{0}); }, "[Mine]\nx=1\n"},
        {"written at another time", [&] { rewrite(std::chrono::seconds{5}); }, "[Hers]\ny=2\n"},
        {"replaced by a rename",
         [&] {
             const testing::LastWrite time{path()};
             testing::writeBytes(folder_ / "new", theirs);
             time.putBack(folder_ / "new");
             std::filesystem::rename(folder_ / "new", path());
         },
         "[Hers]\ny=2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(mine);
        SlotFile file{path()};
        SlotBoard board;
        ASSERT_TRUE(file.loadSlots(board).ok());
        c.change();
        board.setText(0, "new");
        const bool seen = c.keptSection == "[Mine]\nx=1\n";
        EXPECT_EQ(file.saveSlots(board).ok(), seen);
        EXPECT_EQ(file.changedOutside(), !seen);
        if (!seen) {
            SlotFileRead read = file.readOutside();
            ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
            const BoardMerge merge = mergeBoards(file.seenBoard(), board, read.version.board);
            file.takeIn(std::move(read.version));
            ASSERT_TRUE(file.saveSlots(merge.board).ok());
        }
        EXPECT_TRUE(fileBytes().starts_with(c.keptSection + "[DATA]\nK0=Cnew\nK1=C\n"))
            << fileBytes();
    }
}

// At start the file is read while the window is made (on a thread when it is large enough to gain
// from one), through a SlotFile that then moves into the window: its first load is what a load
// would have read, and keeps the file's lines for the save; a load after it reads the file anew.
TEST_F(SlotFileTest, AFileReadAheadLoadsAsItWouldHaveAndALaterLoadReadsItAgain) {
    for (const std::size_t filler :
         {std::size_t{0}, std::size_t{SlotFile::READ_AHEAD_FROM_BYTES}}) {
        const std::string longText(filler, 'x');
        testing::writeBytes(path(), "; mine\r\n[DATA]\r\nK0=0first\r\nK1=0" + longText + "\r\n");
        SlotFile early{path()};
        early.readAhead();
        SlotFile file{std::move(early)};
        SlotBoard board;
        ASSERT_TRUE(file.loadSlots(board).ok()) << filler;
        EXPECT_EQ(board.text(0), "first") << filler;
        EXPECT_EQ(board.text(1), longText) << filler;
        ASSERT_TRUE(file.saveSlots(board).ok()) << filler;
        EXPECT_TRUE(testing::readBytes(path()).starts_with("; mine\r\n[DATA]\r\nK0=Cfirst\r\n"))
            << filler;
        testing::writeBytes(path(), "[DATA]\r\nK0=0second\r\n");
        ASSERT_TRUE(file.loadSlots(board).ok()) << filler;
        EXPECT_EQ(board.text(0), "second") << filler;
    }
}

}  // namespace
}  // namespace harumo
