#pragma once

#include <filesystem>
#include <optional>

#include "store/file_identity.h"

namespace harumo {

// Which version of a file this program last read or wrote, so that a save never replaces one that
// another program wrote meanwhile unseen.
class SeenFile {
public:
    explicit SeenFile(std::filesystem::path path) : path_{std::move(path)} {}

    // Nothing seen: nothing to compare with, so nothing counts as changed.
    void forget() { seen_.reset(); }
    // The identity a read took before it began; none when the system could not tell.
    void saw(const std::optional<FileIdentity>& identity) { seen_ = identity; }
    // The file is no longer the version seen. A file that has gone is no change, and one that
    // cannot even be examined is left to the save, which then says why.
    bool changedSince() const;

    // A save's last word before its rename: the new file under its temporary name, whose
    // identity the rename keeps, so that a change right after it is still seen as one.
    void aboutToReplace(const std::filesystem::path& temporary);
    // The save's rename is done: what it wrote is the version seen. A file of several names is
    // written in place, and keeps its own identity.
    std::optional<FileIdentity> replaced();

private:
    std::filesystem::path path_;
    std::optional<std::optional<FileIdentity>> seen_;
    std::optional<FileIdentity> replacement_;
};

}  // namespace harumo
