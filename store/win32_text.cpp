#include "store/win32_text.h"

#include <windows.h>

namespace harumo::win32 {

std::wstring wideFromCodePage(unsigned codePage, std::string_view bytes, unsigned long flags) {
    if (bytes.empty()) {
        return {};
    }
    const int size = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(codePage, flags, bytes.data(), size, nullptr, 0);
    if (needed <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, flags, bytes.data(), size, wide.data(), needed);
    return wide;
}

std::string bytesInCodePage(unsigned codePage, std::wstring_view wide, unsigned long flags) {
    if (wide.empty()) {
        return {};
    }
    const int size = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) {
        return {};
    }
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

std::wstring widen(std::string_view utf8) {
    return wideFromCodePage(CP_UTF8, utf8);
}

std::string narrow(std::wstring_view wide) {
    return bytesInCodePage(CP_UTF8, wide);
}

std::string toAnsi(std::string_view utf8) {
    return toAnsi(widen(utf8));
}

std::string toAnsi(std::wstring_view wide) {
    return bytesInCodePage(CP_ACP, wide);
}

std::wstring fromAnsi(std::string_view ansi) {
    return wideFromCodePage(CP_ACP, ansi);
}

std::string systemErrorText(unsigned long error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring_view message{buffer != nullptr ? buffer : L"", length};
    while (!message.empty() &&
           (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.remove_suffix(1);
    }
    std::string text = narrow(message);
    LocalFree(buffer);
    return (text.empty() ? "" : text + " ") + "(error " + std::to_string(error) + ")";
}

}  // namespace harumo::win32
