#include <sys/stat.h>

#include <cerrno>

#include "store/file_identity.h"

namespace harumo {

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

}  // namespace harumo
