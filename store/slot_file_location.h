#pragma once

#include <filesystem>
#include <string>

#include "store/result.h"

namespace harumo {

enum class FolderAccess { Writable, ReadOnly };

// What decides where the slot file lives, gathered so the decision can be made without touching
// the real environment.
struct SlotFileSurroundings {
    std::filesystem::path exeDir;
    FolderAccess exeDirAccess = FolderAccess::Writable;
    std::string xdgDataHome;  // empty when unset
    std::string home;         // empty when unset
};

// "date.ini" beside the executable when the user may write there: that keeps an unpacked or
// self-built copy portable. An installed copy cannot write beside itself, so its file goes to
// $XDG_DATA_HOME/harumo, or ~/.local/share/harumo when that variable is unset or relative.
// With no usable home either, it stays beside the executable, so that the failed save names it.
std::filesystem::path chooseSlotFilePath(const SlotFileSurroundings& surroundings);

// The slot file for an executable in exeDir, on this machine for this user. On Windows always
// beside the executable. A data folder that does not exist yet is left to the first save to make
// (ensureFolderOf), so that merely starting the program creates nothing.
std::filesystem::path slotFilePath(const std::filesystem::path& exeDir);

// Creates the folders that the file at path needs, so that the first save of a file in a folder
// that does not exist yet can succeed.
Result ensureFolderOf(const std::filesystem::path& path);

}  // namespace harumo
