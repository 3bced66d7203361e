#include "window/win32/executable_folder.h"

#include <windows.h>

#include <string>

namespace harumo::win32 {

std::filesystem::path executableFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        // A full buffer means the name was cut: long paths exceed MAX_PATH.
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path{name}.parent_path();
        }
        name.resize(name.size() * 2);
    }
}

}  // namespace harumo::win32
