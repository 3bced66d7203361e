#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/slot_file.h"
#include "tests/support/temp_folder.h"

namespace harumo::testing {

// A folder of its own with the path of a date.ini in it, which does not exist yet.
class SlotFileTest : public ::testing::Test {
protected:
    std::filesystem::path path() const { return folder_ / "date.ini"; }

    void writeFile(std::string_view bytes) const { writeBytes(path(), bytes); }
    std::string fileBytes() const { return readBytes(path()); }

    SlotBoard loaded() const {
        SlotBoard board;
        SlotFile file{path()};
        const Result result = file.loadSlots(board);
        EXPECT_TRUE(result.ok()) << result.reason();
        return board;
    }

    void save(const SlotBoard& board) const {
        SlotFile file{path()};
        const Result result = file.saveSlots(board);
        ASSERT_TRUE(result.ok()) << result.reason();
    }

    TempFolder folder_;
};

}  // namespace harumo::testing
