#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include <filesystem>
#include <functional>
#include <string>

#include "store/display_path.h"
#include "store/slot_file.h"
#include "store/store_wording.h"
#include "store/system_reason.h"
#include "tests/store/slot_file_fixture.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace harumo {
namespace {

namespace fs = std::filesystem;

// The few phrases these cases meet, as a Japanese desktop has them.
StoreWording japanese() {
    StoreWording wording;
    wording.readOnly = "%1 は読み取り専用です";
    wording.folderGone = "フォルダー %1 はもうありません";
    wording.isFolder = "%1 はファイルではなくフォルダーです";
    wording.notReplacingUnread = "ファイルは起動時に読めなかったため、そのままにしてあります: %2";
    wording.cannotCreateFolder = "フォルダー %1 を作成できません: %2";
    return wording;
}

class StoreWordingTest : public testing::SlotFileTest {
protected:
    ~StoreWordingTest() override { setStoreWording({}); }
};

std::string saveReason(const SlotFileLocation& location) {
    SlotFile file{location};
    const Result saved = file.saveSlots(SlotBoard{});
    EXPECT_FALSE(saved.ok());
    return saved.reason();
}

std::string refusedSaveReason(const fs::path& path) {
    SlotFile file{path};
    SlotBoard board;
    EXPECT_FALSE(file.loadSlots(board).ok());
    const Result saved = file.saveSlots(board);
    EXPECT_FALSE(saved.ok());
    return saved.reason();
}

TEST_F(StoreWordingTest, ReasonsComeInTheWordingSetWithThePathKept) {
    const std::string file = displayPath(path());
    const std::string gone = displayPath(folder_ / "gone");
    struct Case {
        const char* what;
        std::function<std::string()> fail;
        std::string english;
        std::string japanese;
    };
    const Case cases[] = {
        {"a read-only file",
         [&] {
             writeFile("[DATA]\r\n");
             fs::permissions(path(), fs::perms::owner_read);
             std::string reason = saveReason({path()});
             fs::permissions(path(), fs::perms::owner_read | fs::perms::owner_write);
             return reason;
         },
         file + " is read-only", file + " は読み取り専用です"},
        {"the program's folder gone", [&] { return saveReason({folder_ / "gone" / "date.ini"}); },
         "the folder " + gone + " no longer exists", "フォルダー " + gone + " はもうありません"},
        {"a folder read at start, then saved over",
         [&] {
             fs::create_directory(path());
             return refusedSaveReason(path());
         },
         "the file could not be read at start and is left as it was: " + file +
             " is a folder, not a file",
         "ファイルは起動時に読めなかったため、そのままにしてあります: " + file +
             " はファイルではなくフォルダーです"},
    };
    for (const Case& c : cases) {
        setStoreWording({});
        EXPECT_EQ(c.fail(), c.english) << c.what;
        fs::remove_all(path());
        setStoreWording(japanese());
        EXPECT_EQ(c.fail(), c.japanese) << c.what;
        fs::remove_all(path());
    }
}

// The system's account of an error comes in the wording set where the program has words for it,
// so that a reason does not switch language halfway; where it has none, the system's own stays.
TEST_F(StoreWordingTest, TheSystemsPartComesInTheWordingSetWhereItIsKnown) {
    StoreWording wording = japanese();
    wording.errorNotAFolder = "パスの途中がフォルダーではありません";
    wording.errorAccessDenied = "アクセスが拒否されました";
    wording.errorDiskFull = "ディスクがいっぱいです";
    setStoreWording(wording);
    EXPECT_EQ(systemReason(ENOTDIR), wording.errorNotAFolder);
    EXPECT_EQ(systemReason(EACCES), wording.errorAccessDenied);
    EXPECT_EQ(systemReason(ENOSPC), wording.errorDiskFull);
    EXPECT_EQ(systemReason(std::make_error_code(std::errc::not_a_directory)),
              wording.errorNotAFolder);
    EXPECT_EQ(systemReason(EXDEV), std::strerror(EXDEV)) << "no words of its own";
#ifdef _WIN32
    EXPECT_EQ(windowsReason(ERROR_ACCESS_DENIED), wording.errorAccessDenied);
    EXPECT_EQ(windowsReason(ERROR_DISK_FULL), wording.errorDiskFull);
#else
    testing::writeBytes(folder_ / "a file", "");
    const fs::path under = folder_ / "a file" / "date.ini";
    const SlotFileLocation folderMade{folder_ / "a file" / "data" / "date.ini",
                                      MissingFolder::Create};
    EXPECT_EQ(saveReason({under}),
              "cannot write " + displayPath(under) + ": " + wording.errorNotAFolder);
    EXPECT_EQ(saveReason(folderMade), "フォルダー " + displayPath(folder_ / "a file" / "data") +
                                          " を作成できません: " + wording.errorNotAFolder);
#endif
}

}  // namespace
}  // namespace harumo
