#pragma once

#include <gtest/gtest.h>

#include <string>

#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"

namespace harumo::testing {

inline SlotBoard boardOf(char fill, std::size_t size) {
    SlotBoard board;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n)
        board.setText(n, std::string(size, fill));
    return board;
}

// An unreadable file is reported at load and never replaced: the close-time save would throw
// away whatever it holds.
inline void expectRefusedAndUntouched(const std::filesystem::path& path) {
    SlotBoard board = boardOf('x', 3);
    SlotFile file{path};
    const Result loaded = file.loadSlots(board);
    EXPECT_FALSE(loaded.ok());
    EXPECT_NE(loaded.reason().find(path.string()), std::string::npos) << loaded.reason();
    EXPECT_TRUE(board == SlotBoard{}) << "the board starts empty";
    const Result saved = file.saveSlots(boardOf('y', 3));
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.reason().find(path.string()), std::string::npos) << saved.reason();
}

}  // namespace harumo::testing
