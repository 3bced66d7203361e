#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace harumo::win32 {

enum class UiLanguage { English, Japanese };

// Japanese where the user's UI language is Japanese, English everywhere else.
UiLanguage userUiLanguage();

// String id of the program's string tables (resource_ids.h) in the given language, UTF-16;
// English where the language has none, empty where neither has it.
std::wstring loadUiString(HMODULE module, UINT id, UiLanguage language);

// The same from this program, in the user's language: UTF-16 for the system's calls, UTF-8 for
// the toolkit-neutral code.
std::wstring uiText(UINT id);
// uiText with "%1" filled in.
std::wstring uiTextWith(UINT id, std::wstring_view value);
std::string uiString(UINT id);

}  // namespace harumo::win32
