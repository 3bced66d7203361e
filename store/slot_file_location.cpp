#include "store/slot_file_location.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "store/display_path.h"

namespace harumo {

namespace {

constexpr const char* SLOT_FILE_NAME = "date.ini";
constexpr const char* DATA_FOLDER_NAME = "harumo";

#ifndef _WIN32
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string{value};
}

FolderAccess accessOf(const std::filesystem::path& folder) {
    // access() asks with the real user's rights, which is who will write the file; a folder that
    // cannot be checked counts as read-only so the file lands where it can be written.
    return ::access(folder.c_str(), W_OK) == 0 ? FolderAccess::Writable : FolderAccess::ReadOnly;
}
#endif

}  // namespace

std::filesystem::path chooseSlotFilePath(const SlotFileSurroundings& surroundings) {
    std::filesystem::path beside = surroundings.exeDir / SLOT_FILE_NAME;
    if (surroundings.exeDirAccess == FolderAccess::Writable) {
        return beside;
    }
    const std::filesystem::path xdg{surroundings.xdgDataHome};
    if (xdg.is_absolute()) {
        return xdg / DATA_FOLDER_NAME / SLOT_FILE_NAME;
    }
    const std::filesystem::path home{surroundings.home};
    if (home.is_absolute()) {
        return home / ".local" / "share" / DATA_FOLDER_NAME / SLOT_FILE_NAME;
    }
    return beside;
}

std::filesystem::path slotFilePath(const std::filesystem::path& exeDir) {
#ifdef _WIN32
    return exeDir / SLOT_FILE_NAME;
#else
    return chooseSlotFilePath({
        .exeDir = exeDir,
        .exeDirAccess = accessOf(exeDir),
        .xdgDataHome = environmentValue("XDG_DATA_HOME"),
        .home = environmentValue("HOME"),
    });
#endif
}

Result ensureFolderOf(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path();
    if (folder.empty()) {
        return Result::success();
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return Result::failure("cannot create the folder " + displayPath(folder) + ": " +
                               error.message());
    }
    return Result::success();
}

}  // namespace harumo
