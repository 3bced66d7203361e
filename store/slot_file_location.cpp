#include "store/slot_file_location.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif

#include "store/display_path.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "store/system_reason.h"
#include "store/temporary_files.h"

namespace harumo {

namespace {

constexpr const char* SLOT_FILE_NAME = "date.ini";
constexpr const char* DATA_FOLDER_NAME = "harumo";

std::optional<std::filesystem::path> dataFolder(const SlotFileSurroundings& surroundings) {
    if (surroundings.appData.is_absolute()) {
        return surroundings.appData / DATA_FOLDER_NAME;
    }
    const std::filesystem::path xdg{surroundings.xdgDataHome};
    if (xdg.is_absolute()) {
        return xdg / DATA_FOLDER_NAME;
    }
    const std::filesystem::path home{surroundings.home};
    if (home.is_absolute()) {
        return home / ".local" / "share" / DATA_FOLDER_NAME;
    }
    return std::nullopt;
}

bool isBelow(const std::filesystem::path& folder, const std::filesystem::path& root) {
    std::filesystem::path normalRoot = root.lexically_normal();
    if (!normalRoot.has_filename()) {
        normalRoot = normalRoot.parent_path();  // a separator at the end
    }
    if (normalRoot.empty() || !normalRoot.has_relative_path() || !normalRoot.is_absolute()) {
        return false;
    }
    const std::filesystem::path inside = folder.lexically_normal().lexically_relative(normalRoot);
    return !inside.empty() && *inside.begin() != "..";
}

#ifdef _WIN32
std::filesystem::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR folder = nullptr;
    std::filesystem::path found;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &folder))) {
        found = folder;
    }
    CoTaskMemFree(folder);
    return found;
}

// Windows compares names without regard to case; so does this, on copies made for the purpose.
std::filesystem::path lowerCase(const std::filesystem::path& path) {
    std::wstring name = path.native();
    if (!name.empty()) {
        CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    }
    return name;
}

// Both Program Files folders: a 64-bit system has one for each kind of program.
ExeFolder exeFolderOf(const std::filesystem::path& exeDir) {
    std::vector<std::filesystem::path> roots;
    for (const KNOWNFOLDERID& id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86}) {
        if (const std::filesystem::path root = knownFolder(id); !root.empty()) {
            roots.push_back(lowerCase(root));
        }
    }
    return exeFolderAmong(lowerCase(exeDir), roots);
}
#else
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string{value};
}

// Where packages and installs put programs: /usr (with /usr/local), /opt, and the prefix this
// build was made for. An install to another prefix (cmake --install --prefix ~/.local) is known
// by what it put beside the program's bin folder.
ExeFolder exeFolderOf(const std::filesystem::path& exeDir) {
    std::vector<std::filesystem::path> roots{"/usr", "/opt"};
#ifdef HARUMO_INSTALL_PREFIX
    roots.emplace_back(HARUMO_INSTALL_PREFIX);
#endif
    if (exeFolderAmong(exeDir, roots) == ExeFolder::Installed) {
        return ExeFolder::Installed;
    }
    std::error_code error;
    const bool installedBeside =
        exeDir.filename() == "bin" &&
        std::filesystem::exists(exeDir.parent_path() / "share" / "applications" / "harumo.desktop",
                                error);
    return installedBeside ? ExeFolder::Installed : ExeFolder::Unpacked;
}
#endif

}  // namespace

SlotFileLocation chooseSlotFileLocation(const SlotFileSurroundings& surroundings) {
    SlotFileLocation beside{surroundings.exeDir / SLOT_FILE_NAME, MissingFolder::Report};
    if (surroundings.exeDirAccess == FolderAccess::Writable &&
        surroundings.exeFolder == ExeFolder::Unpacked) {
        return beside;
    }
    if (const auto folder = dataFolder(surroundings)) {
        return {*folder / SLOT_FILE_NAME, MissingFolder::Create};
    }
    return beside;
}

#ifdef _WIN32
// A file of the temporaries' shape: should the program die before it is gone, the next start
// removes it with the other leftovers.
FolderAccess folderAccess(const std::filesystem::path& folder) {
    const std::filesystem::path probe =
        temporaryPathFor(folder / SLOT_FILE_NAME, currentProcessId());
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FolderAccess::ReadOnly;
    }
    CloseHandle(file);
    return FolderAccess::Writable;
}

SlotFileLocation slotFileLocation(const std::filesystem::path& exeDir) {
    return chooseSlotFileLocation({
        .exeDir = exeDir,
        .exeDirAccess = folderAccess(exeDir),
        .exeFolder = exeFolderOf(exeDir),
        .appData = knownFolder(FOLDERID_RoamingAppData),
        .xdgDataHome = {},
        .home = {},
    });
}
#else
// access() asks with the real user's rights, which is who will write the file; a folder that
// cannot be checked counts as read-only so the file lands where it can be written.
FolderAccess folderAccess(const std::filesystem::path& folder) {
    return ::access(folder.c_str(), W_OK) == 0 ? FolderAccess::Writable : FolderAccess::ReadOnly;
}

SlotFileLocation slotFileLocation(const std::filesystem::path& exeDir) {
    return chooseSlotFileLocation({
        .exeDir = exeDir,
        .exeDirAccess = folderAccess(exeDir),
        .exeFolder = exeFolderOf(exeDir),
        .appData = {},
        .xdgDataHome = environmentValue("XDG_DATA_HOME"),
        .home = environmentValue("HOME"),
    });
}
#endif

ExeFolder exeFolderAmong(const std::filesystem::path& exeDir,
                         const std::vector<std::filesystem::path>& installRoots) {
    for (const std::filesystem::path& root : installRoots) {
        if (isBelow(exeDir, root)) {
            return ExeFolder::Installed;
        }
    }
    return ExeFolder::Unpacked;
}

SlotFileLocation namedSlotFileLocation(const std::filesystem::path& named) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(named, error);
    return {error ? named : absolute.lexically_normal(), MissingFolder::Report};
}

Result ensureFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        return Result::success();
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Result::failure(
            fillIn(storeWording().cannotCreateFolder, {displayPath(folder), systemReason(error)}));
    }
    return Result::success();
}

}  // namespace harumo
