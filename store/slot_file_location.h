#pragma once

#include <filesystem>

namespace harumo {

// Where the slot file lives for an executable in exeDir: "date.ini" beside it.
std::filesystem::path slotFilePath(const std::filesystem::path& exeDir);

}  // namespace harumo
