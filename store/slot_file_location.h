#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/result.h"

namespace harumo {

enum class FolderAccess { Writable, ReadOnly };

// What a save does when the slot file's folder is not there.
enum class MissingFolder {
    Report,  // the program's own folder: gone means renamed or removed while it ran
    Create,  // the user's data folder, which the first save makes
};

struct SlotFileLocation {
    std::filesystem::path path;
    MissingFolder missingFolder = MissingFolder::Report;
    bool operator==(const SlotFileLocation&) const = default;
};

// Where the executable lies: a folder of its own that the user unpacked or built it in, or one that
// an installer put it in, beside other programs.
enum class ExeFolder { Unpacked, Installed };

// What decides where the slot file lives, gathered so the decision can be made without touching
// the real environment. Each platform fills what it has: Windows appData, Linux the other two.
struct SlotFileSurroundings {
    std::filesystem::path exeDir;
    FolderAccess exeDirAccess = FolderAccess::Writable;
    ExeFolder exeFolder = ExeFolder::Unpacked;
    std::filesystem::path appData;  // Windows: the user's roaming application data folder
    std::string xdgDataHome;        // empty when unset
    std::string home;               // empty when unset
};

// "date.ini" beside the executable when the user may write there: that keeps an unpacked or
// self-built copy portable. An installed copy keeps no data among the programs, even where it may
// write there (root, an elevated Windows program): a package's removal would leave the file
// behind, and every user would share it. So its file goes to the user's data folder, as does that
// of a copy that cannot write beside itself: %APPDATA%\harumo on Windows; $XDG_DATA_HOME/harumo, or
// ~/.local/share/harumo when that variable is unset or relative, on Linux. With no usable data
// folder either, it stays beside the executable, so that the failed save names it.
SlotFileLocation chooseSlotFileLocation(const SlotFileSurroundings& surroundings);

// Whether exeDir is one of installRoots or lies below one; a root that is a whole drive or "/"
// holds everything and counts for nothing. Paths are compared as they are spelled.
ExeFolder exeFolderAmong(const std::filesystem::path& exeDir,
                         const std::vector<std::filesystem::path>& installRoots);

// The slot file for an executable in exeDir, on this machine for this user. A data folder that
// does not exist yet is left to the first save to make (ensureFolderOf), so that merely starting
// the program creates nothing.
SlotFileLocation slotFileLocation(const std::filesystem::path& exeDir);

// The slot file that the user named at start (--file): made absolute now, so that a later
// change of the working folder moves nothing and the one program per file knows it by one name.
// Its folder is the user's to make: a missing one is reported.
SlotFileLocation namedSlotFileLocation(const std::filesystem::path& named);

// Whether this user may create files in folder: on Windows by creating one and deleting it again,
// since the rights that decide it (an installer's folder, a share) cannot be read off simply.
FolderAccess folderAccess(const std::filesystem::path& folder);

// Creates the folders that the file at path needs, so that the first save of a file in a folder
// that does not exist yet can succeed.
Result ensureFolderOf(const std::filesystem::path& path);

}  // namespace harumo
