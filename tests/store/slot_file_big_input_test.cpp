#include <gtest/gtest.h>

#include <random>
#include <string>

#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"

namespace harumo {
namespace {

using testing::SlotFileTest;

TEST_F(SlotFileTest, ATwoHundredMegabyteFileLoadsAndKeepsItsBytes) {
    const std::string foreign = "[Big]\n" + std::string(200u << 20, '#') + "\n";
    const std::string slot(1u << 20, 's');
    writeFile(foreign + "[DATA]\nK0=R" + slot + "\n");
    SlotBoard board = loaded();
    EXPECT_EQ(board.text(0), slot);
    board.setText(0, "short");
    save(board);
    const std::string after = fileBytes();
    EXPECT_EQ(after.size(), foreign.size() + 19 * 5 + 16 + 11);
    EXPECT_TRUE(after.starts_with(foreign));
    EXPECT_TRUE(after.substr(foreign.size()).starts_with("[DATA]\nK0=Rshort\nK1=C\n"));
}

TEST_F(SlotFileTest, MegabyteLinesWithoutLineBreaksLoadWhole) {
    const std::string junk(3u << 20, 'j');
    const std::string text(5u << 20, 't');
    writeFile("[DATA]\r\n" + junk + "\r\nK3=G" + text);
    const SlotBoard board = loaded();
    EXPECT_EQ(board.text(3), text);
    save(board);
    EXPECT_TRUE(loaded() == board);
    EXPECT_NE(fileBytes().find(junk), std::string::npos);
}

// A value of a megabyte or more is read as its bytes arrive, straight into its slot: what it reads
// as must be what the same value reads as whole, in every form it can take in a file.
TEST_F(SlotFileTest, LongValuesReadAsTheyDoWhole) {
    using namespace std::string_literals;
    const std::string run(1'500'000, 'a');
    const std::string ha = "\xE3\x83\x8F";  // in Shift_JIS: 83 6E
    struct LongCase {
        const char* name;
        std::string line;
        std::string text;
        LockState lock;
    };
    const LongCase cases[] = {
        {"markers", "K0=R" + run + "@[CRLF]" + run + "@[@]\r\n", run + "\r\n" + run + "@",
         LockState::LockedRed},
        {"quoted", "K0=\"G" + run + "\"\r\n", run, LockState::LockedGreen},
        {"Shift_JIS first", "K0=C\x83\x6e" + run + "\n", ha + run, LockState::Unlocked},
        {"Shift_JIS after a megabyte", "K0=R" + run + "\x83\x6e\r\n", run + ha,
         LockState::LockedRed},
        {"a nul", "K0=C" + run + "\0"s + run + "\r\n", run, LockState::Unlocked},
        {"spaces kept", "K0=G@[SP]  " + run + "\r", "  " + run, LockState::LockedGreen},
        {"a megabyte of spaces", "K0=C" + std::string(1'500'000, ' ') + "x\r\n", "x",
         LockState::Unlocked},
        {"a second K0 is another program's", "K0=Rfirst\r\nK0=G" + run + "\r\n", "first",
         LockState::LockedRed},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("[DATA]\r\n" + c.line + "K1=Gafter\r\n[Other]\r\nx=y");
        const SlotBoard board = loaded();
        EXPECT_EQ(board.text(0), c.text);
        EXPECT_EQ(board.lockState(0), c.lock);
        EXPECT_EQ(board.text(1), "after");
        EXPECT_EQ(board.lockState(1), LockState::LockedGreen);
        save(board);
        EXPECT_TRUE(loaded() == board);
        EXPECT_TRUE(fileBytes().ends_with("[Other]\r\nx=y"));
    }
    writeFile("[DATA]\r\nK0=R" + run);
    EXPECT_EQ(loaded().text(0), run) << "the last line, without a break";
}

// Lines that end in CR alone, as old Mac files and pasted texts have them, in the file and in a
// slot: all of them load, and saving keeps the foreign ones byte for byte. What they cost against
// CR LF lines is measured by the store's benchmark.
TEST_F(SlotFileTest, LinesEndingInCarriageReturnsAloneLoadAndSaveWhole) {
    const std::string line(200, 'c');
    std::string lines;
    std::string stored;
    for (int i = 0; i < 5'000; ++i) {
        lines += line + "\r";
        stored += line + "@[CR]";
    }
    writeFile("[Old]\r" + lines + "[DATA]\rK0=R" + stored + "\r");
    const SlotBoard board = loaded();
    save(board);
    EXPECT_EQ(board.text(0), lines);
    EXPECT_TRUE(loaded() == board);
    EXPECT_TRUE(fileBytes().starts_with("[Old]\r" + lines + "[DATA]\rK0=R" + stored + "\r"));
}

// Random files made of the pieces that matter to the reader: load, save and load again give one
// board. The fuzzer explores further; this keeps a fixed sample in every test run.
TEST_F(SlotFileTest, RandomFilesLoadSaveAndLoadToTheSameBoard) {
    const std::string pieces[] = {
        "[DATA]",
        "[data ]",
        "[Other]",
        "[",
        "]",
        "K1",
        "k2",
        "K19",
        "=",
        " ",
        "\t",
        "\r",
        "\n",
        "\r\n",
        ";",
        "\"",
        "'",
        "R",
        "G",
        "C",
        "@[CRLF]",
        "@[LF]",
        "@[CR]",
        "@[",
        std::string(1, '\0'),
        "\xEF\xBB\xBF",
        "\x83\x6e",
        "\x81",
        "\xE3\x83\x8F",
        "\xFF",
        "x",
    };
    std::mt19937 random{2024};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const auto count = random() % 60;
        for (std::size_t i = 0; i < count; ++i)
            bytes += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(::testing::PrintToString(bytes));
        writeFile(bytes);
        const SlotBoard first = loaded();
        save(first);
        ASSERT_TRUE(loaded() == first);
    }
}

}  // namespace
}  // namespace harumo
