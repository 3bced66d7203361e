#include "window/win32/command_line_answer.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "store/win32_text.h"
#include "window/command_line.h"
#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

enum class Stream { Output, Error };

std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> found;
    for (int i = 1; argv != nullptr && i < count; ++i) {
        found.push_back(narrow(argv[i]));
    }
    LocalFree(argv);
    return found;
}

CommandLineWords words() {
    return CommandLineWords{
        .usage = uiString(IDS_USAGE),
        .about = uiString(IDS_USAGE_ABOUT),
        .helpOption = uiString(IDS_USAGE_HELP),
        .versionOption = uiString(IDS_USAGE_VERSION),
        .fileOption = uiString(IDS_USAGE_FILE),
        .unknownOption = uiString(IDS_USAGE_UNKNOWN),
        .missingValue = uiString(IDS_USAGE_MISSING_VALUE),
    };
}

bool writeTo(HANDLE handle, const std::string& utf8) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode) != 0) {
        const std::wstring wide = widen(utf8);
        DWORD written = 0;
        return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr) != 0;
    }
    if (GetFileType(handle) == FILE_TYPE_UNKNOWN) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr) != 0;
}

// Into the file or pipe the output was led to; else into the console the start came from.
bool print(Stream stream, const std::string& utf8) {
    const DWORD which = stream == Stream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    if (writeTo(GetStdHandle(which), utf8)) {
        return true;
    }
    if (AttachConsole(ATTACH_PARENT_PROCESS) == 0) {
        return false;
    }
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    // The prompt came back when the program started: the answer begins on a line of its own.
    const bool written = writeTo(console, "\n" + utf8);
    if (console != INVALID_HANDLE_VALUE) {
        CloseHandle(console);
    }
    FreeConsole();
    return written;
}

void tell(Stream stream, const std::string& utf8) {
    if (print(stream, utf8)) {
        return;
    }
    const UINT icon = stream == Stream::Output ? UINT{MB_ICONINFORMATION} : UINT{MB_ICONWARNING};
    MessageBoxW(nullptr, widen(utf8).c_str(), uiText(IDS_MESSAGE_TITLE).c_str(), MB_OK | icon);
}

}  // namespace

std::optional<int> answerCommandLine(std::string& slotFile) {
    const CommandLine line = readCommandLine(arguments());
    const std::string program = "harumo";
    switch (line.request) {
        case StartRequest::Run:
            slotFile = line.slotFile;
            return std::nullopt;
        case StartRequest::Help:
            tell(Stream::Output, helpText(words(), program));
            return EXIT_SUCCESS;
        case StartRequest::Version:
            tell(Stream::Output, versionText());
            return EXIT_SUCCESS;
        case StartRequest::Refused:
            tell(Stream::Error, refusalText(words(), program, line.refused));
            return 2;
    }
    return std::nullopt;
}

}  // namespace harumo::win32
