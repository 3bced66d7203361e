#pragma once

#include <filesystem>
#include <optional>

#include "store/result.h"

namespace harumo {

// A save writes "date.ini.tmp-<pid>-<random>" beside the file and renames it over the file. A save
// that was killed half-way leaves its temporary behind; the name says whose it was, so that a
// later start can tell those from a save still running, and from files that are not ours.

using ProcessId = unsigned long;

std::filesystem::path temporaryPathFor(const std::filesystem::path& target, ProcessId writer);

// The writer's process id when candidate's name has exactly the shape temporaryPathFor gives for
// target (or the decimal counter of earlier versions in place of the random part).
std::optional<ProcessId> writerOfTemporary(const std::filesystem::path& candidate,
                                           const std::filesystem::path& target);

// Removes the temporaries beside the file a save of path replaces (saveTarget) whose writer is no
// longer running: only plain files of that exact shape, never one of this process. A file another
// program holds open stays (Windows refuses to remove it), as does one that cannot be removed; the
// failure names the first of them.
Result removeLeftoverTemporaries(const std::filesystem::path& path);

// Defined by each platform's file functions.
ProcessId currentProcessId();
bool processRunning(ProcessId process);

}  // namespace harumo
