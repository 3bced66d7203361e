#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "store/display_path.h"
#include "store/slot_file.h"
#include "store/store_wording.h"
#include "tests/store/slot_file_fixture.h"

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

// The system's account of the error stays as the system gives it, in either wording.
TEST_F(StoreWordingTest, TheSystemsPartIsLeftAsItIs) {
    testing::writeBytes(folder_ / "a file", "");
    const SlotFileLocation under{folder_ / "a file" / "data" / "date.ini", MissingFolder::Create};
    const std::string english = saveReason(under);
    const std::string folder = displayPath(folder_ / "a file" / "data");
    const std::string englishStart = "cannot create the folder " + folder + ": ";
    ASSERT_EQ(english.rfind(englishStart, 0), 0u) << english;
    const std::string system = english.substr(englishStart.size());
    EXPECT_FALSE(system.empty());
    setStoreWording(japanese());
    EXPECT_EQ(saveReason(under), "フォルダー " + folder + " を作成できません: " + system);
}

}  // namespace
}  // namespace harumo
