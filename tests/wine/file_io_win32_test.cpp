// What only Windows can set up for the slot file: attributes, read-only files, symbolic links,
// another program holding the file without sharing it.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "store/file_io.h"
#include "store/history_file.h"
#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"
#include "tests/store/slot_file_pause.h"

namespace harumo {
namespace {

using testing::SlotFileTest;

constexpr DWORD KEPT =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

SlotBoard boardWith(std::string text) {
    SlotBoard board;
    board.setText(0, std::move(text));
    return board;
}

// Opens the file as an editor that locks it does: no sharing at all.
HANDLE holdWithoutSharing(const std::filesystem::path& file) {
    return CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The archive bit is set on the saved file whatever it was: the file changed, a backup wants it.
TEST_F(SlotFileTest, ASaveKeepsTheAttributesOfTheFile) {
    const DWORD cases[] = {
        FILE_ATTRIBUTE_NORMAL,
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
    };
    for (const DWORD attributes : cases) {
        SCOPED_TRACE(attributes);
        SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_NORMAL);
        writeFile("[DATA]\r\nK0=Cold\r\n");
        ASSERT_TRUE(SetFileAttributesW(path().c_str(), attributes));
        // What this file system keeps of them (Wine has no place for some).
        const DWORD before = GetFileAttributesW(path().c_str()) & KEPT;
        save(boardWith("new"));
        const DWORD after = GetFileAttributesW(path().c_str());
        EXPECT_EQ(after & KEPT, before);
        EXPECT_TRUE(after & FILE_ATTRIBUTE_ARCHIVE);
        EXPECT_EQ(fileBytes().substr(0, 15), "[DATA]\r\nK0=Cnew");
    }
}

TEST_F(SlotFileTest, AReadOnlyFileIsRefusedAndKept) {
    writeFile("[DATA]\r\nK0=Rkept\r\n");
    ASSERT_TRUE(SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_READONLY));
    SlotFile file{path()};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    const Result saved = file.saveSlots(boardWith("lost"));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find("read-only"), std::string::npos) << saved.reason();
    EXPECT_NE(saved.reason().find(path().string()), std::string::npos) << saved.reason();
    SetFileAttributesW(path().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(fileBytes(), "[DATA]\r\nK0=Rkept\r\n");
}

// Wine's CreateSymbolicLinkW says yes and makes nothing: the link's test then has nothing to
// test, and the end-to-end test with a link of the host system covers Wine.
bool linkTo(const std::filesystem::path& link, const std::filesystem::path& target) {
    return CreateSymbolicLinkW(link.c_str(), target.c_str(),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0 &&
           (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) &&
           GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST_F(SlotFileTest, ASaveWritesThroughASymbolicLinkAndKeepsTheLink) {
    const std::filesystem::path real = folder_ / "real.ini";
    testing::writeBytes(real, "[DATA]\r\nK0=Rold\r\n");
    if (!linkTo(path(), real))
        GTEST_SKIP() << "no symbolic links here: error " << GetLastError();
    EXPECT_EQ(saveTarget(path()).filename(), "real.ini");
    save(boardWith("new"));
    EXPECT_TRUE(GetFileAttributesW(path().c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
    EXPECT_EQ(testing::readBytes(real).substr(0, 15), "[DATA]\r\nK0=Cnew");
}

TEST_F(SlotFileTest, ALinkToAFileThatIsNotThereIsReportedNotReplaced) {
    if (!linkTo(path(), folder_ / "gone.ini"))
        GTEST_SKIP() << "no symbolic links here: error " << GetLastError();
    const Result saved = SlotFile{path()}.saveSlots(boardWith("new"));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find("link"), std::string::npos) << saved.reason();
    EXPECT_TRUE(GetFileAttributesW(path().c_str()) & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Another program that reads the file at the moment of a save (sharing reads and writes, not its
// removal) holds up the rename for a moment, not the save.
TEST_F(SlotFileTest, ASaveWaitsAMomentForAProgramThatHoldsTheFile) {
    writeFile("[DATA]\r\nK0=Cold\r\n");
    HANDLE held = CreateFileW(path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread letGo{[held] {
        Sleep(300);
        CloseHandle(held);
    }};
    const Result saved = SlotFile{path()}.saveSlots(boardWith("new"));
    letGo.join();
    EXPECT_TRUE(saved.ok()) << saved.reason();
    EXPECT_EQ(fileBytes().substr(0, 15), "[DATA]\r\nK0=Cnew");
}

TEST_F(SlotFileTest, ASaveGivesUpOnAFileHeldForGoodAndSaysWhich) {
    writeFile("[DATA]\r\nK0=Cold\r\n");
    HANDLE held = CreateFileW(path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Result saved = SlotFile{path()}.saveSlots(boardWith("new"));
    CloseHandle(held);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find(path().string()), std::string::npos) << saved.reason();
    EXPECT_EQ(fileBytes(), "[DATA]\r\nK0=Cold\r\n");
    EXPECT_TRUE(SlotFile{path()}.removeLeftoverTemporaries().ok());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator{folder_.path()},
                            std::filesystem::directory_iterator{}),
              1)
        << "the temporary is gone";
}

// A file another program holds for a moment at start is read once it lets go.
TEST_F(SlotFileTest, AFileHeldAtStartIsReadOnceTheOtherProgramLetsGo) {
    writeFile("[DATA]\r\nK0=Rheld\r\n");
    HANDLE held = holdWithoutSharing(path());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    int pauses = 0;
    SlotFile file{path()};
    SlotFilePause::set(file, [&](std::chrono::milliseconds) {
        if (++pauses == 3)
            CloseHandle(held);
    });
    SlotBoard board;
    const Result loaded = file.loadSlots(board);
    EXPECT_TRUE(loaded.ok()) << loaded.reason();
    EXPECT_EQ(board.text(0), "held");
    EXPECT_EQ(pauses, 3);
    EXPECT_FALSE(file.savingRefused());
}

// One that stays held is given up on after about two seconds, said, and not replaced; a later
// load (the user's "try again") reads it once it is free.
TEST_F(SlotFileTest, AFileHeldForGoodIsReportedAfterAboutTwoSeconds) {
    writeFile("[DATA]\r\nK0=Rheld\r\n");
    HANDLE held = holdWithoutSharing(path());
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::chrono::milliseconds waited{0};
    SlotFile file{path()};
    SlotFilePause::set(file, [&](std::chrono::milliseconds pause) { waited += pause; });
    SlotBoard board;
    const Result loaded = file.loadSlots(board);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.reason().find(path().string()), std::string::npos) << loaded.reason();
    EXPECT_GE(waited, std::chrono::milliseconds{1500});
    EXPECT_LE(waited, std::chrono::milliseconds{3000});
    EXPECT_TRUE(file.savingRefused());
    EXPECT_FALSE(file.saveSlots(boardWith("lost")).ok());
    CloseHandle(held);
    EXPECT_EQ(fileBytes(), "[DATA]\r\nK0=Rheld\r\n");

    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(board.text(0), "held");
    EXPECT_FALSE(file.savingRefused());
}

// The history beside it waits for the other program as the slot file does, and then reads.
TEST_F(SlotFileTest, AHistoryHeldAtStartIsReadOnceTheOtherProgramLetsGo) {
    const std::filesystem::path history = historyPathOf(path());
    {
        BoardHistory saved;
        saved.addEarlierText(4, std::make_shared<const std::string>("held earlier"));
        ASSERT_TRUE(HistoryFile{history}.save(saved).ok());
    }
    HANDLE held = holdWithoutSharing(history);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    int pauses = 0;
    HistoryFile file{history};
    SlotFilePause::set(file, [&](std::chrono::milliseconds) {
        if (++pauses == 3)
            CloseHandle(held);
    });
    BoardHistory loaded;
    const Result read = file.load(loaded);
    EXPECT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(pauses, 3);
    ASSERT_EQ(loaded.earlierTexts(4).size(), 1u);
    EXPECT_EQ(*loaded.earlierTexts(4).front(), "held earlier");
    EXPECT_FALSE(file.savingRefused());
}

// A failure that does not pass by itself is reported at once.
TEST_F(SlotFileTest, ALastingFailureIsNotWaitedFor) {
    std::filesystem::create_directory(path());
    int pauses = 0;
    SlotFile file{path()};
    SlotFilePause::set(file, [&](std::chrono::milliseconds) { ++pauses; });
    SlotBoard board;
    EXPECT_FALSE(file.loadSlots(board).ok());
    EXPECT_EQ(pauses, 0);
}

}  // namespace
}  // namespace harumo
