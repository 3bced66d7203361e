#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>

namespace harumo::win32 {

// The name the system gives the file at path once every link on the way is followed, in the long
// form ("\\?\C:\..."). Nothing when there is no such file, or its target is not there.
std::optional<std::filesystem::path> finalPathName(const std::filesystem::path& path);
// The same for a file already open.
std::optional<std::filesystem::path> finalPathOf(HANDLE file);

}  // namespace harumo::win32
