#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace harumo::win32 {

// A DLL of Windows loaded at the moment a rare feature needs it. Linking it instead would load it,
// and every DLL it pulls in, at each start: the save dialog's library alone brings in most of the
// shell and adds about a third to the start's working set. Only the system folder is searched, so
// a DLL of the same name beside the program is never the one loaded.
class SystemLibrary {
public:
    explicit SystemLibrary(const wchar_t* name)
        : module_{LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)} {}

    bool loaded() const { return module_ != nullptr; }

    // The function of that name, typed as the declaration that `Declared` names; nothing when the
    // library or the function is missing.
    template <typename Declared>
    Declared* function(const char* name) const {
        if (!module_) {
            return nullptr;
        }
        return reinterpret_cast<Declared*>(
            reinterpret_cast<void*>(GetProcAddress(module_.get(), name)));
    }

private:
    struct Free {
        void operator()(HMODULE module) const { FreeLibrary(module); }
    };
    std::unique_ptr<std::remove_pointer_t<HMODULE>, Free> module_;
};

}  // namespace harumo::win32
