#pragma once

#include <filesystem>

namespace harumo::win32 {

// The folder that holds this program's executable, from its UTF-16 name.
std::filesystem::path executableFolder();

}  // namespace harumo::win32
