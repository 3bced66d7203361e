#pragma once

#include <utility>

#include "store/history_file.h"
#include "store/slot_file.h"

namespace harumo {

// How a test stands in for the pauses of a slot or history file that waits for another program
// to let go of the file, so that it can count them or end the wait without the clock.
struct SlotFilePause {
    static void set(SlotFile& file, SlotFile::Pause pause) { file.pause_ = std::move(pause); }
    static void set(HistoryFile& file, ReadPause pause) { file.pause_ = std::move(pause); }
};

}  // namespace harumo
