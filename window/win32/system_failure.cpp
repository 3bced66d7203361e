#include "window/win32/system_failure.h"

#include <windows.h>

#include <string>

#include "window/win32/text_convert.h"

namespace harumo::win32 {

namespace {

std::string systemMessage(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring message{buffer != nullptr ? buffer : L"", length};
    LocalFree(buffer);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r')) {
        message.pop_back();
    }
    return narrow(message);
}

}  // namespace

Result systemFailure(std::string_view what) {
    const DWORD error = GetLastError();
    return Result::failure(std::string{what} + ": " + systemMessage(error) + " (" +
                           std::to_string(error) + ")");
}

}  // namespace harumo::win32
