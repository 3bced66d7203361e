#include "window/win32/single_instance.h"

#include <string_view>

#include "store/display_path.h"
#include "store/file_io_win32.h"
#include "store/fill_in.h"
#include "store/store_wording.h"
#include "store/win32_text.h"
#include "window/instance_name.h"
#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"
#include "window/win32/window_classes.h"

namespace harumo::win32 {

namespace {

constexpr const wchar_t* SHOW_REQUEST_MESSAGE = L"harumo-show-request";
// A window that never saw the message answers 0 through DefWindowProc.
constexpr LRESULT ANSWER_SHOWN = 1;
constexpr LRESULT ANSWER_CLOSING = 2;

constexpr UINT ANSWER_WAIT_MS = 5000;

struct MarkedWindowSearch {
    const wchar_t* property;
    HWND found;
};

BOOL CALLBACK checkWindow(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<MarkedWindowSearch*>(lParam);
    wchar_t className[64] = {};
    if (GetClassNameW(window, className, 64) > 0 && std::wstring_view{className} == FORM1_CLASS &&
        GetPropW(window, search->property) != nullptr) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Hidden windows count: the window in the tray is the one most often looked for.
HWND findMarkedWindow(const std::wstring& property) {
    MarkedWindowSearch search{property.c_str(), nullptr};
    EnumWindows(&checkWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

enum class Answer { Shown, Closing, NotThere, Silent };

Answer askToShow(const std::wstring& property, UINT message, UINT waitMs) {
    const HWND window = findMarkedWindow(property);
    if (window == nullptr) {
        return Answer::NotThere;  // not yet, or no longer
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // This start was just made by the user, so it may take the foreground; it passes that on.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, waitMs,
                            &answer) == 0) {
        return IsWindow(window) != 0 ? Answer::Silent : Answer::Closing;
    }
    switch (static_cast<LRESULT>(answer)) {
        case ANSWER_SHOWN:
            return Answer::Shown;
        case ANSWER_CLOSING:
            return Answer::Closing;
        default:
            return Answer::Silent;
    }
}

}  // namespace

LRESULT showRequestAnswer(ShowOutcome outcome) {
    switch (outcome) {
        case ShowOutcome::Shown:
            return ANSWER_SHOWN;
        case ShowOutcome::Closing:
            break;
    }
    return ANSWER_CLOSING;
}

SingleInstance::SingleInstance(const std::filesystem::path& slotFile)
    : slotFile_{canonicalSlotFile(slotFile, finalPathName)}, name_{widen(instanceName(slotFile_))} {
}

ClaimOutcome SingleInstance::claim() {
    const std::wstring mutexName = L"Local\\" + name_;
    const UINT message = RegisterWindowMessageW(SHOW_REQUEST_MESSAGE);
    const std::string noAnswer = fillIn(storeWording().instanceSilent, {displayPath(slotFile_)});
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(CLAIM_WAIT.count());
    for (;;) {
        KernelHandle mutex{CreateMutexW(nullptr, FALSE, mutexName.c_str())};
        if (!mutex) {
            return {InstanceClaim::Unguarded,
                    fillIn(storeWording().cannotReach, {systemErrorText(GetLastError())})};
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            mutex_ = std::move(mutex);
            return {InstanceClaim::First, {}};
        }
        mutex.reset();  // the holder's, not ours to keep alive
        if (message == 0) {
            return {InstanceClaim::NoAnswer, noAnswer};
        }
        // A window that is still loading a big slot file answers once it is done: asked again
        // until the deadline, as long as a program that is ending is waited for.
        const ULONGLONG now = GetTickCount64();
        const auto waitMs = static_cast<UINT>(
            std::clamp<ULONGLONG>(deadline > now ? deadline - now : 0, 1, ANSWER_WAIT_MS));
        switch (askToShow(name_, message, waitMs)) {
            case Answer::Shown:
                return {InstanceClaim::HandedOver, {}};
            case Answer::Silent:
            case Answer::Closing:
            case Answer::NotThere:
                break;
        }
        if (GetTickCount64() > deadline) {
            return {InstanceClaim::NoAnswer, noAnswer};
        }
        Sleep(static_cast<DWORD>(CLAIM_RETRY_PAUSE.count()));
    }
}

LaterStarts SingleInstance::laterStarts() const {
    if (!mutex_) {
        return {};
    }
    return {name_, RegisterWindowMessageW(SHOW_REQUEST_MESSAGE)};
}

void SingleInstance::tellNoAnswer() const {
    // The final path comes with the prefix that lifts the length limit; people write it without.
    std::wstring path = slotFile_.wstring();
    if (path.starts_with(L"\\\\?\\") && !path.starts_with(L"\\\\?\\UNC\\")) {
        path.erase(0, 4);
    }
    const std::wstring text = uiText(IDS_INSTANCE_NO_ANSWER) + L"\n\n" + path + L"\n\n" +
                              uiText(IDS_INSTANCE_NO_ANSWER_MORE);
    MessageBoxW(nullptr, text.c_str(), uiText(IDS_MESSAGE_TITLE).c_str(), MB_OK | MB_ICONWARNING);
}

}  // namespace harumo::win32
