#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace harumo {

// Two starts on the same slot file share one program: the later one brings the running one's
// window back instead of opening a window of its own, whose close would overwrite what the other
// saved. "The same" is decided on the file as the file system knows it, past every link.

// The canonical form of a path that exists, every link followed; nullopt when it does not exist
// or cannot be resolved. Each platform has its own.
using ResolveExisting =
    std::function<std::optional<std::filesystem::path>(const std::filesystem::path&)>;

// The slot file itself when it exists; before its first save, the nearest folder above it that
// exists, with the rest of the path as given: the same file before and after the save makes it,
// and its folders. The path as given when nothing of it exists.
std::filesystem::path canonicalSlotFile(const std::filesystem::path& slotFile,
                                        const ResolveExisting& resolve);

// The name of the program that runs on a canonical slot file: "harumo-" and sixteen hexadecimal
// digits, characters that every platform takes in the name of a socket, a mutex or a property.
// The names of a file with hard links share one: it is one file, whichever name it is opened by.
std::string instanceName(const std::filesystem::path& canonicalSlotFile);

}  // namespace harumo
