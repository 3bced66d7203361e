#include "window/win32/ui_strings.h"

#include "store/win32_text.h"

namespace harumo::win32 {

namespace {

LANGID resourceLanguage(UiLanguage language) {
    switch (language) {
        case UiLanguage::Japanese:
            return MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
        case UiLanguage::English:
            break;
    }
    return MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
}

// A string table is kept in blocks of sixteen strings, each a length followed by that many
// UTF-16 units; LoadStringW would pick the language by itself, not by the user's UI language.
std::wstring fromBlock(HMODULE module, UINT id, LANGID language) {
    const HRSRC found = FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (found == nullptr) {
        return {};
    }
    const DWORD size = SizeofResource(module, found);
    const auto* units = static_cast<const wchar_t*>(LockResource(LoadResource(module, found)));
    if (units == nullptr) {
        return {};
    }
    const std::size_t end = size / sizeof(wchar_t);
    std::size_t at = 0;
    for (UINT index = 0; index < id % 16; ++index) {
        if (at >= end) {
            return {};
        }
        at += 1 + static_cast<std::size_t>(units[at]);
    }
    if (at >= end) {
        return {};
    }
    const auto length = static_cast<std::size_t>(units[at]);
    if (at + 1 + length > end) {
        return {};
    }
    return std::wstring{units + at + 1, length};
}

}  // namespace

UiLanguage userUiLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? UiLanguage::Japanese
                                                                      : UiLanguage::English;
}

std::wstring loadUiString(HMODULE module, UINT id, UiLanguage language) {
    std::wstring text = fromBlock(module, id, resourceLanguage(language));
    if (text.empty() && language != UiLanguage::English) {
        text = fromBlock(module, id, resourceLanguage(UiLanguage::English));
    }
    return text;
}

std::wstring uiTextWith(UINT id, std::wstring_view value) {
    std::wstring text = uiText(id);
    if (const std::size_t at = text.find(L"%1"); at != std::wstring::npos) {
        text.replace(at, 2, value);
    }
    return text;
}

std::wstring uiText(UINT id) {
    static const UiLanguage language = userUiLanguage();
    return loadUiString(GetModuleHandleW(nullptr), id, language);
}

std::string uiString(UINT id) {
    return narrow(uiText(id));
}

}  // namespace harumo::win32
