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
