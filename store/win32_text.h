#pragma once

#include <string>
#include <string_view>

// Text at the edge of the Windows API, for the store and the window alike.
namespace harumo::win32 {

// The program keeps UTF-8; the W functions of the Windows API take UTF-16. What is not valid
// on one side becomes U+FFFD on the other.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// Bytes of a code page to UTF-16 and back, with the flags of MultiByteToWideChar and
// WideCharToMultiByte. Empty when the conversion fails (with MB_ERR_INVALID_CHARS, say).
std::wstring wideFromCodePage(unsigned codePage, std::string_view bytes, unsigned long flags = 0);
std::string bytesInCodePage(unsigned codePage, std::wstring_view wide, unsigned long flags = 0);

// Text in the system's ANSI code page, for the A functions; what it cannot hold becomes "?".
std::string toAnsi(std::string_view utf8);
std::string toAnsi(std::wstring_view wide);
std::wstring fromAnsi(std::string_view ansi);

// The system's own words for a Windows error code, in UTF-8, with the code: "Access is denied.
// (error 5)".
std::string systemErrorText(unsigned long error);

}  // namespace harumo::win32
