#include "store/file_identity.h"

#ifdef _WIN32
#include <windows.h>

#include "store/win32_handle.h"
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace harumo {

#ifdef _WIN32

namespace {

std::uint64_t joined(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

}  // namespace

// Opened for no access at all, which no other program's sharing mode refuses, and with backup
// semantics, which a file needs no more than a folder does.
std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path) {
    const win32::KernelHandle file{
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)};
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return FileIdentity{};
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info))
        return std::nullopt;
    return FileIdentity{
        .exists = true,
        .device = info.dwVolumeSerialNumber,
        .file = joined(info.nFileIndexHigh, info.nFileIndexLow),
        .size = joined(info.nFileSizeHigh, info.nFileSizeLow),
        .lastWrite = static_cast<std::int64_t>(
            joined(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
    };
}

#else

std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileIdentity{};
        return std::nullopt;
    }
    constexpr std::int64_t NANOSECONDS = 1'000'000'000;
    return FileIdentity{
        .exists = true,
        .device = static_cast<std::uint64_t>(info.st_dev),
        .file = static_cast<std::uint64_t>(info.st_ino),
        .size = static_cast<std::uint64_t>(info.st_size),
        .lastWrite = static_cast<std::int64_t>(info.st_mtim.tv_sec) * NANOSECONDS +
                     static_cast<std::int64_t>(info.st_mtim.tv_nsec),
    };
}

#endif

bool stillTheSame(const std::filesystem::path& path, const std::optional<FileIdentity>& known) {
    if (!known)
        return false;
    const std::optional<FileIdentity> now = fileIdentityOf(path);
    return now && *now == *known;
}

}  // namespace harumo
