// A slot file with two names (hard links) is one file: a save reaches it under both and keeps it
// one file, and its identity is the same by either name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "store/file_identity.h"
#include "store/file_io.h"
#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"

namespace harumo {
namespace {

namespace fs = std::filesystem;
using testing::SlotFileTest;

SlotBoard boardWith(std::string text) {
    SlotBoard board;
    board.setText(4, std::move(text));
    board.setLockState(4, LockState::LockedRed);
    return board;
}

// In place, the old file's longer tail must not outlive the save, nor a shorter one cut the new.
TEST_F(SlotFileTest, ASaveReachesEveryNameOfTheFileAndKeepsThemOneFile) {
    const std::string comment = "; kept\r\n";
    const struct {
        const char* what;
        std::string old;
    } cases[] = {
        {"a longer file", comment + "[DATA]\r\nK0=C" + std::string(100'000, 'x') + "\r\n"},
        {"a shorter file", comment + "[DATA]\r\n"},
    };
    const fs::path other = folder_ / "other.ini";
    const fs::path plain = folder_ / "plain.ini";
    for (const auto& c : cases) {
        writeFile(c.old);
        fs::create_hard_link(path(), other);
        testing::writeBytes(plain, c.old);
        const SlotBoard board = boardWith(std::string(5'000, 'y'));
        save(board);
        ASSERT_TRUE(SlotFile{plain}.saveSlots(board).ok());

        EXPECT_EQ(testing::readBytes(other), testing::readBytes(plain)) << c.what;
        EXPECT_EQ(fileBytes(), testing::readBytes(plain)) << c.what;
        const auto one = fileIdentityOf(path());
        const auto two = fileIdentityOf(other);
        ASSERT_TRUE(one && two) << c.what;
        EXPECT_EQ(*one, *two) << c.what;
        EXPECT_EQ(namesOf(path()), 2u) << c.what;
        EXPECT_NE(fileIdentityOf(plain)->file, one->file) << c.what;
        for (const auto& entry : fs::directory_iterator{folder_.path()})
            EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos)
                << c.what << ": a temporary was left";
        fs::remove(other);
    }
    EXPECT_FALSE(namesOf(folder_ / "missing.ini"));
}

}  // namespace
}  // namespace harumo
