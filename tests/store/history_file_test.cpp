#include "store/history_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "store/file_identity.h"
#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

using testing::TempFolder;

void paste(SlotBoard& board, BoardHistory& history, SlotIndex n, std::string text) {
    const SlotContent before = contentOf(board, n);
    board.setText(n, std::move(text));
    history.record(ChangeKind::Paste, n, before, contentOf(board, n));
}

TEST(HistoryPath, StandsBesideTheSlotFile) {
    struct Case {
        std::filesystem::path slotFile;
        std::filesystem::path history;
    };
    const Case cases[] = {
        {"/data/date.ini", "/data/date.history.ini"},
        {"date.ini", "date.history.ini"},
        {"/s/slots", "/s/slots.history.ini"},
        {"/s/my.slots.txt", "/s/my.slots.history.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(historyPathOf(c.slotFile), c.history) << c.slotFile;
    }
}

TEST(HistoryFile, EveryKindOfStepAndTextComesBackAfterASave) {
    TempFolder folder;
    SlotBoard board;
    BoardHistory history;
    paste(board, history, 0, "  indented\r\nsecond line");
    paste(board, history, 0, "@[SP] marker itself");
    paste(board, history, 19, "日本語\nlone LF\rlone CR");
    paste(board, history, 19, "");
    {
        const SlotContent before = contentOf(board, 0);
        board.setLockState(0, LockState::LockedRed);
        history.record(ChangeKind::Lock, 0, before, contentOf(board, 0));
    }
    HistoryStep outside{ChangeKind::Outside, 4, {}};
    for (const SlotIndex n : {4, 11}) {
        const SlotContent before = contentOf(board, n);
        board.setText(n, "theirs = \"quoted\"");
        outside.add(n, before, contentOf(board, n));
    }
    history.record(std::move(outside));
    for (const ChangeKind kind : {ChangeKind::Edit, ChangeKind::Clear, ChangeKind::Drop,
                                  ChangeKind::Move, ChangeKind::BringBack}) {
        const SlotContent before = contentOf(board, 7);
        board.setText(7, board.text(7) + "+");
        history.record(kind, 7, before, contentOf(board, 7));
    }
    static_cast<void>(history.undo(board));
    static_cast<void>(history.undo(board));
    history.addEarlierText(3, std::make_shared<const std::string>("their text"));

    HistoryFile file{folder / "date.history.ini"};
    ASSERT_TRUE(file.save(history).ok());
    BoardHistory loaded;
    ASSERT_TRUE(HistoryFile{folder / "date.history.ini"}.load(loaded).ok());
    EXPECT_EQ(loaded, history);
    ASSERT_NE(loaded.nextRedo(), nullptr);
    EXPECT_EQ(loaded.nextRedo()->kind, ChangeKind::Move);
    EXPECT_EQ(loaded.redoSteps().front().kind, ChangeKind::BringBack);

    const std::string bytes = testing::readBytes(folder / "date.history.ini");
    EXPECT_NE(bytes.find("\r\n[EARLIER]\r\nE1=K0 @[SP]  indented@[CRLF]second line\r\n"),
              std::string::npos)
        << bytes;
    EXPECT_NE(bytes.find("[UNDO1]\r\nChange=paste\r\nSlot=K0\r\nK0Before=C\r\n"),
              std::string::npos);
}

TEST(HistoryFile, AMissingFileIsAnEmptyHistoryAndAnEmptyOneSavesAsSuch) {
    TempFolder folder;
    BoardHistory history;
    paste(*std::make_unique<SlotBoard>(), history, 0, "x");
    HistoryFile file{folder / "h.ini"};
    ASSERT_TRUE(file.load(history).ok());
    EXPECT_TRUE(history.empty());
    ASSERT_TRUE(file.save(history).ok());
    ASSERT_TRUE(file.load(history).ok());
    EXPECT_TRUE(history.empty());
}

TEST(HistoryFile, WhatItCannotReadItLeavesOut) {
    TempFolder folder;
    testing::writeBytes(folder / "h.ini",
                        "[EARLIER]\nE1=K3 kept\nE2=K20 no such slot\nE3=nonsense\nE4=K1 other\n"
                        "[UNDO1]\nChange=paste\nSlot=K2\nK2Before=Ca\nK2After=Cb\n"
                        "[UNDO2]\nChange=unheard-of\nSlot=K2\nK2Before=Ca\nK2After=Cb\n"
                        "[UNDO3]\nChange=edit\nSlot=K2\nK2Before=Cb\n"
                        "[UNDO4]\nChange=lock\nSlot=K5\nK5Before=Cz\nK5After=Rz\n");
    BoardHistory history;
    ASSERT_TRUE(HistoryFile{folder / "h.ini"}.load(history).ok());
    ASSERT_EQ(history.earlier().size(), 2u);
    EXPECT_EQ(*history.earlierTexts(3).front(), "kept");
    ASSERT_EQ(history.undoSteps().size(), 2u);
    EXPECT_EQ(history.undoSteps().front().slot, 2);
    EXPECT_EQ(history.nextUndo()->kind, ChangeKind::Lock);
    EXPECT_EQ(history.nextUndo()->changes.front().after.lock, LockState::LockedRed);
}

// A save writes the history again only when the file may not hold it: the history changed, or
// the file did, whoever changed it. Another program's version is still never replaced unseen.
TEST(HistoryFile, AHistoryItsFileHoldsIsNotWrittenAgainUntilEitherChanges) {
    struct Case {
        const char* between;
        bool written;
    };
    const Case cases[] = {
        {"nothing", false},
        {"a paste", true},
        {"the file removed", true},
        {"the file written by another program", true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::filesystem::path path = folder / "h.ini";
        SlotBoard board;
        BoardHistory history;
        paste(board, history, 0, "first");
        paste(board, history, 0, "second");
        HistoryFile file{path};
        ASSERT_TRUE(file.save(history).ok());
        const std::string between = c.between;
        if (between == "a paste") {
            paste(board, history, 1, "third");
        } else if (between == "the file removed") {
            std::filesystem::remove(path);
        } else if (between == "the file written by another program") {
            testing::writeBytes(path, "[EARLIER]\n");
        }
        const std::optional<FileIdentity> before = fileIdentityOf(path);
        EXPECT_EQ(file.holds(history), !c.written) << c.between;
        if (between == "the file written by another program") {
            EXPECT_FALSE(file.save(history).ok());
            EXPECT_TRUE(file.changedOutside());
            EXPECT_EQ(fileIdentityOf(path), before);
            file.takeIn(file.readOutside());  // merged: it holds nothing of ours to keep
        }
        ASSERT_TRUE(file.save(history).ok()) << c.between;
        EXPECT_EQ(fileIdentityOf(path) != before, c.written) << c.between;
        BoardHistory loaded;
        ASSERT_TRUE(HistoryFile{path}.load(loaded).ok());
        EXPECT_EQ(loaded, history) << c.between;
        EXPECT_TRUE(file.holds(history)) << c.between;
    }
}

TEST(HistoryFile, OneThatCannotBeReadIsReportedAndNeverReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "h.ini");
    BoardHistory history;
    HistoryFile file{folder / "h.ini"};
    const Result loaded = file.load(history);
    ASSERT_FALSE(loaded.ok());
    EXPECT_NE(loaded.reason().find("h.ini"), std::string::npos);
    EXPECT_FALSE(file.save(history).ok());
    EXPECT_TRUE(std::filesystem::is_directory(folder / "h.ini"));
}

}  // namespace
}  // namespace harumo

namespace harumo {
namespace {

// Another program (a file sync) wrote the history since it was last read or written: a save
// leaves that version alone until it has been read and taken in.
TEST(HistoryFile, ASaveNeverReplacesAVersionItHasNotSeen) {
    TempFolder folder;
    const std::filesystem::path path = folder / "h.ini";
    HistoryFile file{path};
    BoardHistory history;
    ASSERT_TRUE(file.load(history).ok());
    history.addEarlierText(2, std::make_shared<const std::string>("ours"));
    ASSERT_TRUE(file.save(history).ok());
    EXPECT_FALSE(file.changedSinceSeen()) << "its own save is the version seen";

    const std::string theirs = "[EARLIER]\r\nE1=K2 theirs\r\n";
    testing::writeBytes(path, theirs);
    EXPECT_TRUE(file.changedSinceSeen());
    EXPECT_FALSE(file.save(history).ok());
    EXPECT_TRUE(file.changedOutside());
    EXPECT_EQ(testing::readBytes(path), theirs);

    const HistoryFileRead read = file.readOutside();
    ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
    EXPECT_TRUE(read.still);
    ASSERT_EQ(read.history.earlier().size(), 1u);
    EXPECT_EQ(*read.history.earlier().front().text, "theirs");
    file.takeIn(read);
    EXPECT_FALSE(file.changedOutside());
    ASSERT_TRUE(file.save(history).ok());
    BoardHistory saved;
    ASSERT_TRUE(HistoryFile{path}.load(saved).ok());
    EXPECT_EQ(saved, history);
}

// One that could not be read is never written over; once it changes and reads, saving may go on.
TEST(HistoryFile, AnUnreadableOneIsRefusedUntilARead) {
    TempFolder folder;
    const std::filesystem::path path = folder / "h.ini";
    std::filesystem::create_directory(path);
    HistoryFile file{path};
    BoardHistory history;
    ASSERT_FALSE(file.load(history).ok());
    EXPECT_TRUE(file.savingRefused());
    const Result refused = file.save(history);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.reason().find("could not be read at start"), std::string::npos)
        << refused.reason();
    EXPECT_TRUE(std::filesystem::is_directory(path));

    std::filesystem::remove(path);
    testing::writeBytes(path, "[EARLIER]\r\nE1=K0 found\r\n");
    EXPECT_TRUE(file.changedSinceSeen());
    const HistoryFileRead read = file.readOutside();
    ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
    file.takeIn(read);
    EXPECT_FALSE(file.savingRefused());
    EXPECT_TRUE(file.save(history).ok());
}

// A version that another program wrote while this one ran, and that cannot be read, is left
// alone too, and the refusal says when it came about.
TEST(HistoryFile, AnUnreadableVersionFromOutsideIsRefusedInItsOwnWords) {
    TempFolder folder;
    const std::filesystem::path path = folder / "h.ini";
    HistoryFile file{path};
    BoardHistory history;
    ASSERT_TRUE(file.load(history).ok());
    std::filesystem::create_directory(path);
    ASSERT_TRUE(file.changedSinceSeen());
    const HistoryFileRead read = file.readOutside();
    ASSERT_EQ(read.outcome, FileRead::Outcome::Failed);
    file.takeIn(read);
    const Result refused = file.save(history);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.reason().find("changed by another program"), std::string::npos)
        << refused.reason();
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace
}  // namespace harumo
