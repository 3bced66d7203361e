// The check that tells whether a file is still the one a program read or wrote, without reading
// it: each way another program can change a file changes its identity, and nothing else does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "store/file_identity.h"
#include "tests/support/last_write.h"
#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

using testing::readBytes;
using testing::writeBytes;

using testing::LastWrite;

TEST(FileIdentityTest, EveryChangeOfTheFileChangesItsIdentityAndNothingElseDoes) {
    struct Change {
        const char* name;
        std::function<void(const std::filesystem::path& file)> make;
        bool same;
    };
    const Change changes[] = {
        {"nothing", [](const auto&) {}, true},
        {"read again", [](const auto& file) { static_cast<void>(readBytes(file)); }, true},
        {"written in place, same size, same time",
         [](const auto& file) {
             const LastWrite time{file};
             writeBytes(file, "[DATA]\nK0=Cb\n");
             time.putBack(file);
         },
         true},
        {"written in place, same size, another time",
         [](const auto& file) {
             const LastWrite time{file};
             writeBytes(file, "[DATA]\nK0=Cb\n");
             time.putBack(file, std::chrono::seconds{3});
         },
         false},
        {"grown, with its time put back",
         [](const auto& file) {
             const LastWrite time{file};
             writeBytes(file, "[DATA]\nK0=Cab\n");
             time.putBack(file);
         },
         false},
        {"replaced by a rename of a file like it",
         [](const auto& file) {
             const LastWrite time{file};
             const std::filesystem::path other = file.parent_path() / "other";
             writeBytes(other, readBytes(file));
             time.putBack(other);
             std::filesystem::rename(other, file);
         },
         false},
        {"removed", [](const auto& file) { std::filesystem::remove(file); }, false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const testing::TempFolder folder;
        const std::filesystem::path file = folder / "date.ini";
        writeBytes(file, "[DATA]\nK0=Ca\n");
        const std::optional<FileIdentity> before = fileIdentityOf(file);
        ASSERT_TRUE(before && before->exists);
        change.make(file);
        EXPECT_EQ(stillTheSame(file, before), change.same);
    }
}

TEST(FileIdentityTest, AMissingFileIsKnownAsMissingAndAnUnknownOneIsNeverTheSame) {
    const testing::TempFolder folder;
    const std::filesystem::path file = folder / "date.ini";
    const std::optional<FileIdentity> missing = fileIdentityOf(file);
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->exists);
    EXPECT_TRUE(stillTheSame(file, missing));
    EXPECT_EQ(fileIdentityOf(folder / "gone" / "date.ini"), missing) << "a missing folder too";
    writeBytes(file, "");
    EXPECT_FALSE(stillTheSame(file, missing)) << "an empty file is there";
    EXPECT_FALSE(stillTheSame(file, std::nullopt));
}

TEST(FileIdentityTest, ANameOfTheSameFileHasItsIdentity) {
    const testing::TempFolder folder;
    const std::filesystem::path file = folder / "date.ini";
    writeBytes(file, "[DATA]\n");
    std::filesystem::create_hard_link(file, folder / "hard.ini");
    EXPECT_EQ(fileIdentityOf(folder / "hard.ini"), fileIdentityOf(file));
#ifndef _WIN32
    std::filesystem::create_symlink(file, folder / "link.ini");
    EXPECT_EQ(fileIdentityOf(folder / "link.ini"), fileIdentityOf(file)) << "a link is followed";
#endif
}

}  // namespace
}  // namespace harumo
