#pragma once

#include <string>
#include <string_view>

namespace harumo::win32 {

// Every line break as CR LF, the only one that an edit control shows and a tooltip breaks at.
std::wstring withCrLf(std::wstring_view text);

}  // namespace harumo::win32
