#include "store/seen_file.h"

#include "store/file_io.h"

namespace harumo {

bool SeenFile::changedSince() const {
    if (!seen_) {
        return false;
    }
    const std::optional<FileIdentity> now = fileIdentityOf(path_);
    return now && now->exists && now != *seen_;
}

void SeenFile::aboutToReplace(const std::filesystem::path& temporary) {
    replacement_ = fileIdentityOf(temporary);
}

std::optional<FileIdentity> SeenFile::replaced() {
    std::optional<FileIdentity> now = fileIdentityOf(path_);
    if (replacement_ && (now == replacement_ || namesOf(path_).value_or(1) <= 1)) {
        now = replacement_;
    }
    replacement_.reset();
    seen_ = now;
    return now;
}

}  // namespace harumo
