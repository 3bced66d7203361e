#include <gtest/gtest.h>

#include <string>

#include "store/slot_file.h"
#include "tests/store/slot_file_failure.h"

namespace harumo {
namespace {

using testing::boardOf;
using testing::expectRefusedAndUntouched;
using testing::SlotFileTest;

TEST_F(SlotFileTest, AFolderOfThatNameIsReportedAndLeftAlone) {
    std::filesystem::create_directory(path());
    testing::writeBytes(path() / "inside", "kept");
    expectRefusedAndUntouched(path());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_EQ(testing::readBytes(path() / "inside"), "kept");
}

TEST_F(SlotFileTest, TheRefusalHoldsEvenWhenTheFileBecomesReadableLater) {
    std::filesystem::create_directory(path());
    SlotBoard board;
    SlotFile file{path()};
    EXPECT_FALSE(file.loadSlots(board).ok());
    std::filesystem::remove(path());
    EXPECT_FALSE(file.saveSlots(board).ok());
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(SlotFileTest, AnUnreadableFileReadAheadIsReportedAndRefusedAsAtALoad) {
    std::filesystem::create_directory(path());
    SlotFile file{path()};
    file.readAhead();
    SlotBoard board = boardOf('x', 3);
    EXPECT_FALSE(file.loadSlots(board).ok());
    EXPECT_TRUE(board == SlotBoard{});
    EXPECT_FALSE(file.saveSlots(boardOf('y', 3)).ok());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
}

// The reason names the file the user knows, never the temporary the save writes first.
TEST_F(SlotFileTest, AFailedSaveSaysWhyOfTheSlotFile) {
    testing::writeBytes(folder_ / "not a folder", "");
    const std::filesystem::path slots = folder_ / "not a folder" / "date.ini";
    SlotFile file{slots};
    SlotBoard board;
    const Result loaded = file.loadSlots(board);
    ASSERT_TRUE(loaded.ok()) << "a missing file is no error: " << loaded.reason();
    const Result saved = file.saveSlots(board);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find(slots.string()), std::string::npos) << saved.reason();
    EXPECT_EQ(saved.reason().find("date.ini."), std::string::npos) << saved.reason();
}

}  // namespace
}  // namespace harumo
