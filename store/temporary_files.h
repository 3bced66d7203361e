#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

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

// Removes the temporaries beside the file a save of path replaces (saveTarget) that no running save
// can still be writing: only plain files of that exact shape, in that folder, with no other name,
// whose writer no longer runs or started after the file was last written (its number was given
// out again). Never a link or a reparse point, nor what one leads to. A file another program holds
// open stays (Windows refuses to remove it), as does one that cannot be removed; the failure names
// the first of them.
Result removeLeftoverTemporaries(const std::filesystem::path& path);

// The process that now runs under a number, as far as the system tells.
struct RunningProcess {
    // When it started; nothing when the system does not say (another user's process).
    std::optional<std::chrono::system_clock::time_point> started;
};

// Whether the process now under a temporary's number may be the save still writing it. The
// number alone cannot say: a process that ended leaves it to the next one (Wine gives numbers out
// again at once). A process that started after the file was last written never wrote it; the
// slack covers clocks and the file systems that keep times to two seconds.
bool mayStillBeWriting(const std::optional<RunningProcess>& process,
                       std::chrono::system_clock::time_point lastWritten);

// Defined by each platform's file functions.
ProcessId currentProcessId();
// Nothing when no process runs under that number.
std::optional<RunningProcess> runningProcess(ProcessId process);
// Removes candidate, a name in the folder of the temporaries of the shape the save gives for
// writer, when it is a leftover (see removeLeftoverTemporaries); what is not stays, without a
// failure. The checks are made on the handle that removes it, so that nothing put in its place
// meanwhile is removed instead.
Result removeLeftover(const std::filesystem::path& candidate, ProcessId writer);
// The failure of a leftover that could not be removed.
Result cannotRemoveLeftover(const std::filesystem::path& candidate, const std::string& why);

}  // namespace harumo
