#include "store/slot_file_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace harumo {
namespace {

namespace fs = std::filesystem;

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                (std::string{"harumo_location_"} + info->test_suite_name() + "_" + info->name());
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

TEST(EnsureFolderOf, CreatesEveryMissingFolderAndAcceptsExistingOnes) {
    TempFolder temp;
    const fs::path file = temp.path() / "a" / "b" / "date.ini";
    ASSERT_TRUE(ensureFolderOf(file).ok());
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_TRUE(ensureFolderOf(file).ok());
    EXPECT_FALSE(fs::exists(file));  // only the folders: the file is the save's business
}

TEST(EnsureFolderOf, ReportsAFileStandingWhereAFolderMustGo) {
    TempFolder temp;
    std::ofstream{temp.path() / "harumo"} << "not a folder";
    const Result result = ensureFolderOf(temp.path() / "harumo" / "date.ini");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.reason().find((temp.path() / "harumo").string()), std::string::npos)
        << result.reason();
}

// Spelled for either system: the rule compares folders element by element.
TEST(ExeFolderAmong, OnlyFoldersInsideAnInstallRootAreInstalled) {
#ifdef _WIN32
    const fs::path root{"C:\\"};
#else
    const fs::path root{"/"};
#endif
    const std::vector<fs::path> roots{root / "usr", root / "opt" / "",
                                      root / "home" / "u" / ".local"};
    const struct {
        fs::path exeDir;
        ExeFolder expected;
    } cases[] = {
        {root / "usr" / "bin", ExeFolder::Installed},
        {root / "usr" / "local" / "bin", ExeFolder::Installed},
        {root / "usr", ExeFolder::Installed},
        {root / "opt" / "harumo" / "bin", ExeFolder::Installed},
        {root / "home" / "u" / ".local" / "bin", ExeFolder::Installed},
        {root / "usrx" / "bin", ExeFolder::Unpacked},
        {root / "home" / "u" / "src" / "harumo", ExeFolder::Unpacked},
        {root / "usr" / ".." / "tmp", ExeFolder::Unpacked},
        {root / "tmp" / "usr", ExeFolder::Unpacked},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(exeFolderAmong(c.exeDir, roots), c.expected) << c.exeDir;
    }
    // An install prefix of the whole file system would claim every copy.
    EXPECT_EQ(exeFolderAmong(root / "tmp" / "harumo", {root, fs::path{}}), ExeFolder::Unpacked);
}

#ifdef _WIN32

TEST(ChooseSlotFileLocation, FollowsTheExecutableFolderThenTheUsersApplicationData) {
    struct Case {
        const char* what;
        FolderAccess access;
        ExeFolder exeFolder;
        const char* appData;
        SlotFileLocation expected;
    };
    const Case cases[] = {
        {"writable folder keeps it beside",
         FolderAccess::Writable,
         ExeFolder::Unpacked,
         "C:\\Users\\u\\AppData",
         {"C:\\Tools\\harumo\\date.ini", MissingFolder::Report}},
        {"a folder it cannot write sends it to the user's folder",
         FolderAccess::ReadOnly,
         ExeFolder::Unpacked,
         "C:\\Users\\u\\AppData",
         {"C:\\Users\\u\\AppData\\harumo\\date.ini", MissingFolder::Create}},
        {"Program Files run elevated still uses the user's folder",
         FolderAccess::Writable,
         ExeFolder::Installed,
         "C:\\Users\\u\\AppData",
         {"C:\\Users\\u\\AppData\\harumo\\date.ini", MissingFolder::Create}},
        {"no application data folder keeps it beside, where the save names it",
         FolderAccess::ReadOnly,
         ExeFolder::Installed,
         "",
         {"C:\\Tools\\harumo\\date.ini", MissingFolder::Report}},
    };
    for (const Case& c : cases) {
        const SlotFileSurroundings surroundings{
            .exeDir = "C:\\Tools\\harumo",
            .exeDirAccess = c.access,
            .exeFolder = c.exeFolder,
            .appData = c.appData,
            .xdgDataHome = {},
            .home = {},
        };
        EXPECT_EQ(chooseSlotFileLocation(surroundings), c.expected) << c.what;
    }
}

TEST(FolderAccess, IsFoundByCreatingAFileAndLeavesNothingBehind) {
    TempFolder temp;
    EXPECT_EQ(folderAccess(temp.path()), FolderAccess::Writable);
    EXPECT_TRUE(fs::is_empty(temp.path()));
    EXPECT_EQ(folderAccess(temp.path() / "gone"), FolderAccess::ReadOnly);
}

#else

TEST(ChooseSlotFileLocation, FollowsTheExecutableFolderThenTheUsersDataFolder) {
    struct Case {
        const char* what;
        FolderAccess access;
        const char* xdgDataHome;
        const char* home;
        const char* expected;
        ExeFolder exeFolder = ExeFolder::Unpacked;
    };
    const Case cases[] = {
        {"writable folder wins over everything", FolderAccess::Writable, "/xdg", "/home/u",
         "/opt/harumo/date.ini"},
        {"an installed program writable by root still uses the data folder", FolderAccess::Writable,
         "", "/root", "/root/.local/share/harumo/date.ini", ExeFolder::Installed},
        {"an installed program without a home names its own folder", FolderAccess::Writable, "", "",
         "/opt/harumo/date.ini", ExeFolder::Installed},
        {"read-only folder uses XDG_DATA_HOME", FolderAccess::ReadOnly, "/xdg", "/home/u",
         "/xdg/harumo/date.ini"},
        {"unset XDG_DATA_HOME falls back to the home", FolderAccess::ReadOnly, "", "/home/u",
         "/home/u/.local/share/harumo/date.ini"},
        {"relative XDG_DATA_HOME is ignored", FolderAccess::ReadOnly, "data", "/home/u",
         "/home/u/.local/share/harumo/date.ini"},
        {"no usable home keeps it beside, where the save names it", FolderAccess::ReadOnly, "", "",
         "/opt/harumo/date.ini"},
        {"relative home is no home", FolderAccess::ReadOnly, "", "u", "/opt/harumo/date.ini"},
    };
    for (const Case& c : cases) {
        const SlotFileSurroundings surroundings{
            .exeDir = "/opt/harumo",
            .exeDirAccess = c.access,
            .exeFolder = c.exeFolder,
            .appData = {},
            .xdgDataHome = c.xdgDataHome,
            .home = c.home,
        };
        const SlotFileLocation chosen = chooseSlotFileLocation(surroundings);
        EXPECT_EQ(chosen.path, fs::path{c.expected}) << c.what;
        // Only the data folder may be made by a save; the program's own must be there.
        const bool beside = chosen.path.parent_path() == surroundings.exeDir;
        EXPECT_EQ(chosen.missingFolder, beside ? MissingFolder::Report : MissingFolder::Create)
            << c.what;
    }
}

// The wrapper must read the real folder's rights and the real variables.
class SlotFilePathEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        saveVariable("XDG_DATA_HOME", savedXdg_);
        saveVariable("HOME", savedHome_);
        ::setenv("XDG_DATA_HOME", (temp_.path() / "xdg").c_str(), 1);
    }
    void TearDown() override {
        restoreVariable("XDG_DATA_HOME", savedXdg_);
        restoreVariable("HOME", savedHome_);
    }

    TempFolder temp_;

private:
    static void saveVariable(const char* name, std::optional<std::string>& into) {
        const char* value = std::getenv(name);
        into = value == nullptr ? std::nullopt : std::optional<std::string>{value};
    }
    static void restoreVariable(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::optional<std::string> savedXdg_;
    std::optional<std::string> savedHome_;
};

TEST_F(SlotFilePathEnvironment, WritableFolderKeepsTheFileBeside) {
    EXPECT_EQ(slotFileLocation(temp_.path()).path, temp_.path() / "date.ini");
}

TEST_F(SlotFilePathEnvironment, FolderTheUserCannotWriteSendsItToTheDataFolder) {
    const fs::path locked = temp_.path() / "bin";
    fs::create_directories(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) == 0) {
        fs::permissions(locked, fs::perms::owner_all);
        GTEST_SKIP()
            << "this user may write anywhere (root); the installed-package check covers it";
    }
    EXPECT_EQ(slotFileLocation(locked).path, temp_.path() / "xdg" / "harumo" / "date.ini");
    ::unsetenv("XDG_DATA_HOME");
    ::setenv("HOME", temp_.path().c_str(), 1);
    EXPECT_EQ(slotFileLocation(locked).path,
              temp_.path() / ".local" / "share" / "harumo" / "date.ini");
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(SlotFilePathEnvironment, MissingFolderCountsAsNotWritableAndNothingIsMadeBeforeASave) {
    EXPECT_EQ(slotFileLocation(temp_.path() / "gone").path,
              temp_.path() / "xdg" / "harumo" / "date.ini");
    EXPECT_FALSE(fs::exists(temp_.path() / "xdg" / "harumo"));
}

#endif

}  // namespace
}  // namespace harumo
