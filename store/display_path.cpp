#include "store/display_path.h"

#ifdef _WIN32
#include "store/win32_text.h"
#endif

namespace harumo {

std::string displayPath(const std::filesystem::path& path) {
#ifdef _WIN32
    std::wstring_view name = path.native();
    if (name.starts_with(L"\\\\?\\UNC\\")) {
        return "\\\\" + win32::narrow(name.substr(8));
    }
    if (name.starts_with(L"\\\\?\\")) {
        name.remove_prefix(4);
    }
    return win32::narrow(name);
#else
    return path.native();
#endif
}

}  // namespace harumo
