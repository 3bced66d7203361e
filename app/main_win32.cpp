// harumo.exe: the slot file beside the executable, the window, and its message loop.
#include <windows.h>

#include <exception>
#include <string>

#include "store/slot_file.h"
#include "store/slot_file_location.h"
#include "window/win32/executable_folder.h"
#include "window/win32/form1.h"
#include "window/win32/message_loop.h"
#include "window/win32/text_convert.h"

namespace {

int failedStart(const std::string& reason) {
    const std::wstring text = L"ハルモを起動できませんでした。\n\n" + harumo::win32::widen(reason);
    MessageBoxW(nullptr, text.c_str(), L"ハルモ", MB_OK | MB_ICONERROR);
    return 1;
}

int run(HINSTANCE instance, int showCommand) {
    harumo::SlotFile file{harumo::slotFilePath(harumo::win32::executableFolder())};
    harumo::win32::Form1 form1{instance, std::move(file)};
    if (const harumo::Result started = form1.start(showCommand); !started) {
        return failedStart(started.reason());
    }
    const int code = harumo::win32::runMessageLoop();
    return form1.outcome().ok() ? code : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    try {
        return run(instance, showCommand);
    } catch (const std::exception& error) {
        return failedStart(error.what());
    }
}
