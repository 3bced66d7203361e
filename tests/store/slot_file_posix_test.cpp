// What only a POSIX system can set up: FIFOs, permission bits, symbolic links, a killed process.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iterator>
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

// Root could write it anyway, but whoever took the write bits away meant it to stay as it is.
TEST_F(SlotFileTest, AReadOnlyFileIsNotReplaced) {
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

// A save run as root (sudo) must not hand the user's file to root: the user's next save would
// fail. The group is kept as well.
TEST_F(SlotFileTest, SaveKeepsTheOwnerAndGroupOfTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to someone else";
    writeFile("[DATA]\r\n");
    ASSERT_EQ(::chown(path().c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path().c_str(), 02664), 0);
    save(boardOf('z', 10));
    struct stat info {};
    ASSERT_EQ(::stat(path().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(info.st_mode & 07777, 02664u) << "the set-group-id bit survives the change of owner";
}

// The rename is what saves; a folder that cannot be flushed afterwards (here one its owner may
// not list) does not make the saved slots "not saved".
TEST_F(SlotFileTest, AFolderThatCannotBeFlushedAfterTheRenameStillSaves) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may open any folder";
    const std::filesystem::path unlisted = folder_ / "unlisted";
    std::filesystem::create_directory(unlisted);
    std::filesystem::permissions(
        unlisted, std::filesystem::perms::owner_write | std::filesystem::perms::owner_exec);
    SlotFile file{unlisted / "date.ini"};
    const Result saved = file.saveSlots(boardOf('z', 3));
    std::filesystem::permissions(unlisted, std::filesystem::perms::owner_all);
    EXPECT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(testing::readBytes(unlisted / "date.ini").substr(0, 14), "[DATA]\r\nK0=Czzz");
}

// Folder names are bytes on Linux; one that is not UTF-8 (made under another locale) still
// holds a slot file that loads and saves.
TEST_F(SlotFileTest, AFolderWhoseNameIsNotUtf8Works) {
    const std::filesystem::path latin1 = folder_ / "caf\xE9";
    std::filesystem::create_directory(latin1);
    testing::writeBytes(latin1 / "date.ini", "[DATA]\r\nK0=Rold\r\n");
    SlotBoard board;
    SlotFile file{latin1 / "date.ini"};
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(board.text(0), "old");
    board.setText(0, "new");
    ASSERT_TRUE(file.saveSlots(board).ok());
    EXPECT_EQ(testing::readBytes(latin1 / "date.ini").substr(0, 15), "[DATA]\r\nK0=Rnew");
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

// Whether a save has begun to write: a new file beside date.ini, or date.ini itself changed.
bool saveAtWork(const std::filesystem::path& file, const struct stat& before) {
    struct stat now {};
    if (::stat(file.c_str(), &now) != 0 || now.st_ino != before.st_ino ||
        now.st_size != before.st_size || now.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
        now.st_mtim.tv_sec != before.st_mtim.tv_sec)
        return true;
    auto entries = std::filesystem::directory_iterator{file.parent_path()};
    return std::distance(entries, std::filesystem::directory_iterator{}) > 1;
}

// A kill while a save writes leaves the file of one board or the other, never a mix or a torn
// file; the next start clears what the killed saves left. The kill falls a moment after the save
// shows on disk, so that every round hits a save at work.
TEST_F(SlotFileTest, AKillDuringASaveLeavesAWholeFileAndTheNextStartClearsTheRest) {
    const SlotBoard first = boardOf('a', 1'000'000);
    const SlotBoard second = boardOf('b', 1'000'000);
    save(first);
    const std::string firstBytes = fileBytes();
    save(second);
    const std::string secondBytes = fileBytes();

    std::mt19937 random{12345};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        struct stat before {};
        ASSERT_EQ(::stat(path().c_str(), &before), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SlotFile file{path()};
            for (int i = 0;; ++i)
                (void)file.saveSlots(i % 2 == 0 ? first : second);
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!saveAtWork(path(), before) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3'000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string bytes = fileBytes();
        EXPECT_TRUE(bytes == firstBytes || bytes == secondBytes) << "size " << bytes.size();
    }

    ASSERT_TRUE(SlotFile{path()}.removeLeftoverTemporaries().ok());
    for (const auto& entry : std::filesystem::directory_iterator{folder_.path()})
        EXPECT_EQ(entry.path(), path());
}

}  // namespace
}  // namespace harumo
