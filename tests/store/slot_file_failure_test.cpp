#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <thread>

#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"

namespace harumo {
namespace {

using testing::SlotFileTest;

SlotBoard boardOf(char fill, std::size_t size) {
    SlotBoard board;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n)
        board.setText(n, std::string(size, fill));
    return board;
}

// An unreadable file is reported at load and never replaced: the close-time save would throw
// away whatever it holds.
void expectRefusedAndUntouched(const std::filesystem::path& path) {
    SlotBoard board = boardOf('x', 3);
    SlotFile file{path};
    const Result loaded = file.loadSlots(board);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.reason().find(path.string()), std::string::npos) << loaded.reason();
    EXPECT_TRUE(board == SlotBoard{}) << "the board starts empty";
    const Result saved = file.saveSlots(boardOf('y', 3));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find(path.string()), std::string::npos) << saved.reason();
}

TEST_F(SlotFileTest, AFolderOfThatNameIsReportedAndLeftAlone) {
    std::filesystem::create_directory(path());
    testing::writeBytes(path() / "inside", "kept");
    expectRefusedAndUntouched(path());
    EXPECT_TRUE(std::filesystem::is_directory(path()));
    EXPECT_EQ(testing::readBytes(path() / "inside"), "kept");
}

TEST_F(SlotFileTest, AFifoOfThatNameNeitherHangsTheStartNorIsReplaced) {
    ASSERT_EQ(::mkfifo(path().c_str(), 0600), 0);
    expectRefusedAndUntouched(path());
    EXPECT_EQ(std::filesystem::status(path()).type(), std::filesystem::file_type::fifo);
}

TEST_F(SlotFileTest, AFileWithoutReadPermissionKeepsItsBytes) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "no permission keeps root from reading";
    writeFile("[DATA]\r\nK0=Rsecret\r\n");
    std::filesystem::permissions(path(), std::filesystem::perms::none);
    expectRefusedAndUntouched(path());
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
    EXPECT_EQ(fileBytes(), "[DATA]\r\nK0=Rsecret\r\n");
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

TEST_F(SlotFileTest, AFailedSaveSaysWhy) {
    const std::filesystem::path nowhere = folder_ / "no such folder" / "date.ini";
    SlotFile file{nowhere};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok()) << "a missing file is no error";
    const Result saved = file.saveSlots(board);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find("no such folder"), std::string::npos) << saved.reason();
    EXPECT_NE(saved.reason().find("No such file or directory"), std::string::npos)
        << saved.reason();
}

TEST_F(SlotFileTest, SaveKeepsThePermissionBitsAndLeavesNoTemporaryFile) {
    writeFile("[DATA]\r\n");
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_write |
                                             std::filesystem::perms::group_read);
    save(boardOf('z', 10));
    EXPECT_EQ(std::filesystem::status(path()).permissions() & std::filesystem::perms::mask,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator{folder_.path()}) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SlotFileTest, SaveWritesThroughASymbolicLinkAndKeepsTheLink) {
    const std::filesystem::path real = folder_ / "real.ini";
    testing::writeBytes(real, "[DATA]\r\nK0=Rold\r\n");
    std::filesystem::create_symlink(real, path());
    save(boardOf('q', 1));
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_EQ(testing::readBytes(real).substr(0, 14), "[DATA]\r\nK0=Cq\r");
}

// A kill at any moment of a save leaves the file of one board or the other, never a mix or a
// torn file. The child saves the two boards in turn until it is killed.
TEST_F(SlotFileTest, AKillDuringASaveLeavesAWholeFile) {
    const SlotBoard first = boardOf('a', 1'000'000);
    const SlotBoard second = boardOf('b', 1'000'000);
    save(second);
    const std::string secondBytes = fileBytes();
    save(first);
    const std::string firstBytes = fileBytes();

    std::mt19937 random{12345};
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SlotFile file{path()};
            for (int i = 0;; ++i)
                (void)file.saveSlots(i % 2 == 0 ? second : first);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1'000 + random() % 30'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string bytes = fileBytes();
        EXPECT_TRUE(bytes == firstBytes || bytes == secondBytes) << "size " << bytes.size();
    }
}

}  // namespace
}  // namespace harumo
