#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "store/result.h"

namespace harumo {

struct FileRead {
    enum class Outcome {
        Read,     // bytes holds the whole file
        Missing,  // there is no such file
        Failed,   // something is there but could not be read: reason says why
    };
    Outcome outcome;
    std::string bytes;
    std::string reason;
};

FileRead readWholeFile(const std::filesystem::path& path);

// Puts bytes in place of the file at path so that a crash at any moment leaves either the old
// file or the new one: a temporary file in the same folder, flushed to disk, then renamed over
// the old one, whose permission bits it takes. A symbolic link is followed, not replaced.
Result replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace harumo
