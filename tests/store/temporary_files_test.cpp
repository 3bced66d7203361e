#include "store/temporary_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

namespace fs = std::filesystem;

TEST(WriterOfTemporary, KnowsOnlyTheShapeASaveGivesItsTemporaries) {
    struct Case {
        const char* name;
        std::optional<ProcessId> writer;
    };
    const Case cases[] = {
        {"date.ini.tmp-123-0a1b2c3d", 123},
        {"date.ini.tmp-4294967295-ffffffff", 4294967295ul},
        {"date.ini.tmp-123-7", 123},  // the counter of earlier versions
        {"date.ini.tmp-0123-0a1b2c3d", std::nullopt},
        {"date.ini.tmp-4294967296-0a1b2c3d", std::nullopt},
        {"date.ini.tmp--0a1b2c3d", std::nullopt},
        {"date.ini.tmp-123-", std::nullopt},
        {"date.ini.tmp-123", std::nullopt},
        {"date.ini.tmp-123-0A1B2C3D", std::nullopt},
        {"date.ini.tmp-123-notours", std::nullopt},
        {"date.ini.tmp-123-0a1b2c3d.bak", std::nullopt},
        {"date.ini.tmp-123-0123456789abcdef0", std::nullopt},
        {"date.ini.tmp-12x-0a1b2c3d", std::nullopt},
        {"old-date.ini.tmp-123-0a1b2c3d", std::nullopt},
        {"other.ini.tmp-123-0a1b2c3d", std::nullopt},
        {"date.ini", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writerOfTemporary(fs::path{"folder"} / c.name, "date.ini"), c.writer) << c.name;
}

TEST(TemporaryPathFor, NamesAFileBesideTheTargetThatSaysWhoseItIs) {
    const fs::path target = fs::path{"folder"} / "date.ini";
    const fs::path one = temporaryPathFor(target, 42);
    EXPECT_EQ(one.parent_path(), target.parent_path());
    EXPECT_EQ(writerOfTemporary(one, target), ProcessId{42});
    EXPECT_NE(one, temporaryPathFor(target, 42)) << "two saves of one process need two names";
}

// A process that has ended, so that its number names no running writer.
ProcessId endedProcess() {
#ifdef _WIN32
    wchar_t command[] = L"cmd.exe /c exit";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                               nullptr, &startup, &process));
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return process.dwProcessId;
#else
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<ProcessId>(child);
#endif
}

class LeftoverTest : public ::testing::Test {
protected:
    fs::path slotFile() const { return folder_ / "date.ini"; }
    fs::path leftoverOf(ProcessId writer) const {
        const fs::path name = temporaryPathFor(slotFile(), writer);
        testing::writeBytes(name, "half a save");
        return name;
    }
    fs::path file(const char* name) const {
        testing::writeBytes(folder_ / name, "not ours");
        return folder_ / name;
    }

    testing::TempFolder folder_;
};

TEST_F(LeftoverTest, RemovesWhatEndedSavesLeftAndNothingElse) {
    testing::writeBytes(slotFile(), "[DATA]\r\n");
    const ProcessId ended = endedProcess();
    const fs::path stale = leftoverOf(ended);
    const fs::path stale2 = leftoverOf(ended);
    const fs::path ours = leftoverOf(currentProcessId());
    const fs::path kept[] = {
        ours,
        file("date.ini.tmp-1-notours"),
        file("notes.txt"),
        file("other.ini.tmp-1-0a1b2c3d"),
        slotFile(),
    };
    const fs::path folder = temporaryPathFor(slotFile(), ended);
    fs::create_directory(folder);

    ASSERT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(stale2));
    for (const fs::path& name : kept)
        EXPECT_TRUE(fs::exists(name)) << name;
    EXPECT_TRUE(fs::is_directory(folder));
}

// A number is given out again once its process has ended (at once under Wine): a leftover written
// before the process now under its number started is a leftover all the same.
TEST_F(LeftoverTest, ALeftoverUnderTheNumberOfALaterProcessIsRemoved) {
    const fs::path earlier = leftoverOf(currentProcessId());
    fs::last_write_time(earlier, fs::last_write_time(earlier) - std::chrono::hours{1});
    const fs::path running = leftoverOf(currentProcessId());
    ASSERT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_FALSE(fs::exists(earlier));
    EXPECT_TRUE(fs::exists(running)) << "written since this process started";
}

// What a save writes has one name; another name of the same file may be anyone's.
TEST_F(LeftoverTest, AFileOfThatShapeWithAnotherNameStays) {
    const fs::path elsewhere = file("elsewhere");
    const fs::path linked = temporaryPathFor(slotFile(), endedProcess());
    fs::create_hard_link(elsewhere, linked);
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_TRUE(fs::exists(linked));
    EXPECT_EQ(testing::readBytes(elsewhere), "not ours");
}

TEST(MayStillBeWriting, OnlyAProcessThatStartedBeforeTheLastWriteMay) {
    using std::chrono::seconds;
    const auto written = std::chrono::system_clock::now() - std::chrono::hours{1};
    struct Case {
        const char* what;
        std::optional<RunningProcess> process;
        bool may;
    };
    const Case cases[] = {
        {"no process under the number", std::nullopt, false},
        {"a process whose start is not told", RunningProcess{}, true},
        {"started before the write", RunningProcess{written - seconds{30}}, true},
        {"started within the clocks' slack after it", RunningProcess{written + seconds{1}}, true},
        {"started after it", RunningProcess{written + seconds{3}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mayStillBeWriting(c.process, written), c.may) << c.what;
}

TEST_F(LeftoverTest, AFolderThatCannotBeListedIsReported) {
    const Result removed = removeLeftoverTemporaries(folder_ / "gone" / "date.ini");
    EXPECT_FALSE(removed.ok());
    EXPECT_NE(removed.reason().find("gone"), std::string::npos) << removed.reason();
}

#ifdef _WIN32

TEST_F(LeftoverTest, ALeftoverAnotherProgramHoldsOpenStaysAndIsNamed) {
    const fs::path held = leftoverOf(endedProcess());
    HANDLE handle = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    const Result removed = removeLeftoverTemporaries(slotFile());
    EXPECT_FALSE(removed.ok());
    EXPECT_NE(removed.reason().find(held.filename().string()), std::string::npos)
        << removed.reason();
    CloseHandle(handle);
    EXPECT_TRUE(fs::exists(held));
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_FALSE(fs::exists(held));
}

#else

TEST_F(LeftoverTest, ASaveStillRunningInAnotherProcessKeepsItsTemporary) {
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        ::pause();
        ::_exit(0);
    }
    const fs::path running = leftoverOf(static_cast<ProcessId>(writer));
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_TRUE(fs::exists(running));
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_FALSE(fs::exists(running));
}

TEST_F(LeftoverTest, ALinkOfThatShapeIsNotFollowedNorRemoved) {
    const fs::path elsewhere = file("elsewhere");
    const fs::path link = temporaryPathFor(slotFile(), endedProcess());
    fs::create_symlink(elsewhere, link);
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(testing::readBytes(elsewhere), "not ours");
}

// The temporaries are written beside the file the link leads to, and cleared there.
TEST_F(LeftoverTest, ThroughALinkTheTargetsFolderIsCleared) {
    fs::create_directory(folder_ / "real");
    testing::writeBytes(folder_ / "real" / "slots.ini", "[DATA]\r\n");
    fs::create_symlink(folder_ / "real" / "slots.ini", slotFile());
    const fs::path stale = temporaryPathFor(folder_ / "real" / "slots.ini", endedProcess());
    testing::writeBytes(stale, "half a save");
    EXPECT_TRUE(removeLeftoverTemporaries(slotFile()).ok());
    EXPECT_FALSE(fs::exists(stale));
}

#endif

}  // namespace
}  // namespace harumo
