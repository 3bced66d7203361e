#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace harumo {

// What tells one state of a file from another without reading it: which file its name leads to
// (device and inode; on Windows the volume and the file ID), its size and the time of its last
// write. A file written in place, replaced by a rename or put back by a copy has another identity;
// two equal ones are the same bytes, as far as a program that writes files by the ordinary means
// can make them.
struct FileIdentity {
    bool exists = false;  // when false there is no file at the path, and the rest is zero
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t lastWrite = 0;  // in the system's own unit: nanoseconds, or 100 ns on Windows
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file path leads to, links followed; none when the system cannot tell (a
// folder on the way that may not be searched, a failing disk), which matches no identity.
std::optional<FileIdentity> fileIdentityOf(const std::filesystem::path& path);

// Whether the file at path is still the one that known describes. An unknown identity, on either
// side, is never the same: the caller then reads the file again rather than trusting a copy.
bool stillTheSame(const std::filesystem::path& path, const std::optional<FileIdentity>& known);

}  // namespace harumo
