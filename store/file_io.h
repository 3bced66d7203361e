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
    // Failed only: another program holds the file (a sharing or lock violation), which it
    // usually lets go of within a moment, so that reading again may succeed.
    bool transient = false;
};

FileRead readWholeFile(const std::filesystem::path& path);

// The file a save of path replaces: path itself, or where its chain of symbolic links ends.
std::filesystem::path saveTarget(const std::filesystem::path& path);

// Puts bytes in place of the file at path so that a crash at any moment leaves either the old
// file or the new one: a temporary file in the same folder (temporary_files.h), flushed to disk,
// then renamed over the old one. A symbolic link is followed, not replaced. The new file keeps
// what the old one had: permission bits, and owner and group where the saver may set them (a
// save run as root); on Windows its attributes (hidden, system, archive). A read-only file is
// not replaced, and a folder that has gone is not made again: both fail, saying so. Once the
// rename is done the data is saved, even if the folder's entry could not be flushed after it.
Result replaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace harumo
