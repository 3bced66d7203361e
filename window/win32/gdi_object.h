#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace harumo::win32 {

struct GdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A font, brush or pen that this program created and must delete.
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

}  // namespace harumo::win32
