#pragma once

#include <filesystem>
#include <string>

namespace harumo {

// A path as UTF-8, for messages. path::string() converts to the narrow code page on Windows and
// throws for a folder name that code page cannot spell.
inline std::string displayPath(const std::filesystem::path& path) {
    const std::u8string utf8 = path.u8string();
    return std::string{utf8.begin(), utf8.end()};
}

}  // namespace harumo
