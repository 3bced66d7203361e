#pragma once

#include <chrono>
#include <functional>

#include "store/file_io.h"

namespace harumo {

// How a read waits before it tries again; tests stand in for the clock.
using ReadPause = std::function<void(std::chrono::milliseconds)>;
ReadPause sleepingPause();

// Another program that holds a file (a sharing violation on Windows) usually lets go of it within
// a second or two: an editor saving it, a virus scanner, a synchronising client. A read that fails
// that way is tried again for about two seconds; any other outcome is handed back at once. Each
// attempt reads the file from its start into what it makes afresh.
FileRead readPatiently(const std::function<FileRead()>& attempt, const ReadPause& pause);

}  // namespace harumo
