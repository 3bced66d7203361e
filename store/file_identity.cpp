#include "store/file_identity.h"

namespace harumo {

bool stillTheSame(const std::filesystem::path& path, const std::optional<FileIdentity>& known) {
    if (!known)
        return false;
    const std::optional<FileIdentity> now = fileIdentityOf(path);
    return now && *now == *known;
}

}  // namespace harumo
