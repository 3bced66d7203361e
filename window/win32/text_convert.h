#pragma once

#include <string>
#include <string_view>

namespace harumo::win32 {

// The program keeps UTF-8; the W functions of the Windows API take UTF-16.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// Text in the system's ANSI code page, for the A functions; what it cannot hold becomes "?".
std::string toAnsi(std::string_view utf8);
std::string toAnsi(std::wstring_view wide);
std::wstring fromAnsi(std::string_view ansi);

}  // namespace harumo::win32
