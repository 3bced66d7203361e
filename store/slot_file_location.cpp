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

#ifdef _WIN32
std::filesystem::path roamingAppData() {
    PWSTR folder = nullptr;
    std::filesystem::path found;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder))) {
        found = folder;
    }
    CoTaskMemFree(folder);
    return found;
}
#else
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string{value};
}
#endif

}  // namespace

SlotFileLocation chooseSlotFileLocation(const SlotFileSurroundings& surroundings) {
    SlotFileLocation beside{surroundings.exeDir / SLOT_FILE_NAME, MissingFolder::Report};
    if (surroundings.exeDirAccess == FolderAccess::Writable) {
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
        .appData = roamingAppData(),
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
        .appData = {},
        .xdgDataHome = environmentValue("XDG_DATA_HOME"),
        .home = environmentValue("HOME"),
    });
}
#endif

Result ensureFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        return Result::success();
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Result::failure(
            fillIn(storeWording().cannotCreateFolder, {displayPath(folder), error.message()}));
    }
    return Result::success();
}

}  // namespace harumo
