#include "window/instance_name.h"

#include <cstdint>
#include <optional>
#include <string>

#include "store/file_identity.h"
#include "store/file_io.h"

namespace harumo {

namespace {

// FNV-1a, 64 bits: stable across builds and platforms, which a standard library hash is not.
std::uint64_t hashOf(const std::u8string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char8_t byte : bytes) {
        hash ^= static_cast<std::uint8_t>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace

std::filesystem::path canonicalSlotFile(const std::filesystem::path& slotFile,
                                        const ResolveExisting& resolve) {
    // Below the nearest folder that exists: what the first save will make, as it is named here.
    std::filesystem::path missing;
    for (std::filesystem::path existing = slotFile; existing.has_relative_path();
         existing = existing.parent_path()) {
        if (std::optional<std::filesystem::path> resolved = resolve(existing)) {
            return missing.empty() ? *resolved : *resolved / missing;
        }
        missing = missing.empty() ? existing.filename() : existing.filename() / missing;
    }
    return slotFile;
}

// A file of one name is known by its path, which stays when a save puts a new file in its place.
// A file of several names (hard links) is known by its identity, which a save of such a file
// keeps (it writes the file in place, so as not to part its names).
std::u8string keyOf(const std::filesystem::path& canonicalSlotFile) {
    const std::optional<FileIdentity> identity = fileIdentityOf(canonicalSlotFile);
    if (!identity || !identity->exists || namesOf(canonicalSlotFile).value_or(1) < 2)
        return canonicalSlotFile.u8string();
    const std::string key =
        "file " + std::to_string(identity->device) + ":" + std::to_string(identity->file);
    return std::u8string{key.begin(), key.end()};
}

std::string instanceName(const std::filesystem::path& canonicalSlotFile) {
    constexpr char DIGITS[] = "0123456789abcdef";
    const std::uint64_t hash = hashOf(keyOf(canonicalSlotFile));
    std::string hex;
    for (int shift = 60; shift >= 0; shift -= 4) {
        hex += DIGITS[(hash >> static_cast<unsigned>(shift)) & 0xFU];
    }
    return "harumo-" + hex;
}

}  // namespace harumo
