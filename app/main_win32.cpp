// harumo.exe: the slot file beside the executable, the window, and its message loop.
#include <windows.h>

#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "store/slot_file.h"
#include "store/slot_file_location.h"
#include "store/store_wording.h"
#include "store/win32_text.h"
#include "window/win32/command_line_answer.h"
#include "window/win32/executable_folder.h"
#include "window/win32/form1.h"
#include "window/win32/message_loop.h"
#include "window/win32/phrases.h"
#include "window/win32/resource_ids.h"
#include "window/win32/single_instance.h"
#include "window/win32/ui_strings.h"

namespace {

int failedStart(const std::string& reason) {
    const std::wstring text =
        harumo::win32::uiText(IDS_START_FAILED) + L"\n\n" + harumo::win32::widen(reason);
    MessageBoxW(nullptr, text.c_str(), harumo::win32::uiText(IDS_MESSAGE_TITLE).c_str(),
                MB_OK | MB_ICONERROR);
    return 1;
}

int run(HINSTANCE instance, int showCommand) {
    std::string namedSlotFile;
    if (const std::optional<int> answered = harumo::win32::answerCommandLine(namedSlotFile)) {
        return *answered;
    }
    harumo::setStoreWording(
        harumo::win32::storeWordingOf(instance, harumo::win32::userUiLanguage()));
    const harumo::SlotFileLocation slotFile =
        namedSlotFile.empty() ? harumo::slotFileLocation(harumo::win32::executableFolder())
                              : harumo::namedSlotFileLocation(harumo::win32::widen(namedSlotFile));
    // A second start on the same slot file brings the running program's window to the front and
    // ends there, before it could read or write the file.
    harumo::win32::SingleInstance single{slotFile.path};
    const harumo::ClaimOutcome claimed = single.claim();
    switch (claimed.claim) {
        case harumo::InstanceClaim::First:
            break;
        case harumo::InstanceClaim::Refused:
            single.tellRefused(claimed.reason);
            return 1;
        case harumo::InstanceClaim::HandedOver:
            return 0;
        case harumo::InstanceClaim::NoAnswer:
            single.tellNoAnswer();
            return 1;
    }
    // The slot file is read while the window is made; the window's load takes what was read.
    harumo::SlotFile file{slotFile};
    file.readAhead();
    harumo::win32::Form1 form1{instance, std::move(file)};
    form1.answerLaterStarts(single.laterStarts());
    form1.tellClosingTo(single);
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
