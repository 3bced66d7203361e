// What only a POSIX system can set up: FIFOs, permission bits, symbolic links, a killed process.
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
#include "tests/store/slot_file_failure.h"

namespace harumo {
namespace {

using testing::boardOf;
using testing::expectRefusedAndUntouched;
using testing::SlotFileTest;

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

TEST_F(SlotFileTest, AReadOnlyFileIsNotReplaced) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    writeFile("[DATA]\r\nK0=Rkept\r\n");
    std::filesystem::permissions(path(), std::filesystem::perms::owner_read);
    SlotBoard board;
    SlotFile file{path()};
    ASSERT_TRUE(file.loadSlots(board).ok());
    const Result saved = file.saveSlots(SlotBoard{});
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find(path().string()), std::string::npos) << saved.reason();
    EXPECT_EQ(fileBytes(), "[DATA]\r\nK0=Rkept\r\n");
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

TEST_F(SlotFileTest, SaveCreatesTheMissingTargetOfASymbolicLinkAndKeepsTheLink) {
    std::filesystem::create_directory(folder_ / "synced");
    std::filesystem::create_symlink("synced/link", path());
    std::filesystem::create_symlink("real.ini", folder_ / "synced" / "link");
    EXPECT_TRUE(loaded() == SlotBoard{});
    save(boardOf('q', 1));
    EXPECT_TRUE(std::filesystem::is_symlink(path()));
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "synced" / "link"));
    EXPECT_EQ(testing::readBytes(folder_ / "synced" / "real.ini").substr(0, 14),
              "[DATA]\r\nK0=Cq\r");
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
