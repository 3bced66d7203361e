#pragma once

#include <filesystem>
#include <string>

namespace harumo {

// A path for messages, in UTF-8 as far as it can be. Linux: the name's bytes as they are, even
// those of a folder name that is not UTF-8. Windows: UTF-16 converted (path::string() would go
// through the narrow code page and throw for a name it cannot spell), without the "\\?\" of the
// long form.
std::string displayPath(const std::filesystem::path& path);

}  // namespace harumo
