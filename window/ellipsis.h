#pragma once

#include <string_view>

namespace harumo {

// What stands for the part of a text that is cut off, in a caption as in a preview.
inline constexpr std::string_view ELLIPSIS = "\xE2\x80\xA6";  // U+2026

}  // namespace harumo
