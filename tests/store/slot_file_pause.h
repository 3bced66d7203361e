#pragma once

#include <utility>

#include "store/slot_file.h"

namespace harumo {

// How a test stands in for the pauses of a slot file that waits for another program to let go of
// the file, so that it can count them or end the wait without the clock.
struct SlotFilePause {
    static void set(SlotFile& file, SlotFile::Pause pause) { file.pause_ = std::move(pause); }
};

}  // namespace harumo
