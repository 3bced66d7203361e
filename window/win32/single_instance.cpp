#include "window/win32/single_instance.h"

#include <algorithm>
#include <chrono>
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
constexpr const wchar_t* CLOSING_SUFFIX = L"-closing";
// A window that never saw the message answers 0 through DefWindowProc.
constexpr LRESULT ANSWER_SHOWN = 1;
constexpr LRESULT ANSWER_CLOSING = 2;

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

// The event a program holds while it closes, which may take a while for a big board.
bool holderCloses(const std::wstring& name) {
    const KernelHandle closing{
        OpenEventW(SYNCHRONIZE, FALSE, (L"Local\\" + name + CLOSING_SUFFIX).c_str())};
    return static_cast<bool>(closing);
}

HolderAnswer askToShow(const std::wstring& name, UINT message) {
    const HWND window = findMarkedWindow(name);
    if (window == nullptr) {
        return holderCloses(name) ? HolderAnswer::Closing : HolderAnswer::NotThere;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // This start was just made by the user, so it may take the foreground; it passes that on.
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                            static_cast<UINT>(CLAIM_ANSWER_SLICE.count()), &answer) == 0) {
        if (IsWindow(window) == 0) {
            return HolderAnswer::Closing;  // gone while asked
        }
        return holderCloses(name) ? HolderAnswer::Closing : HolderAnswer::Silent;
    }
    switch (static_cast<LRESULT>(answer)) {
        case ANSWER_SHOWN:
            return HolderAnswer::Shown;
        case ANSWER_CLOSING:
            return HolderAnswer::Closing;
        default:
            return HolderAnswer::Silent;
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
    ClaimPatience patience{ClaimPatience::Clock::now()};
    for (;;) {
        KernelHandle mutex{CreateMutexW(nullptr, FALSE, mutexName.c_str())};
        if (!mutex) {
            return {InstanceClaim::Refused,
                    fillIn(storeWording().instanceUnguarded,
                           {displayPath(slotFile_), systemErrorText(GetLastError())})};
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            mutex_ = std::move(mutex);
            return {InstanceClaim::First, {}};
        }
        mutex.reset();  // the holder's, not ours to keep alive
        if (message == 0) {
            return {InstanceClaim::NoAnswer, noAnswer};
        }
        switch (patience.after(askToShow(name_, message), ClaimPatience::Clock::now())) {
            case ClaimStep::HandOver:
                return {InstanceClaim::HandedOver, {}};
            case ClaimStep::GiveUp:
            case ClaimStep::Refuse:  // the session's namespace is the user's own
                return {InstanceClaim::NoAnswer, noAnswer};
            case ClaimStep::AskAgain:
                break;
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

void SingleInstance::closingBegun() {
    if (mutex_ && !closing_) {
        closing_ = KernelHandle{
            CreateEventW(nullptr, TRUE, FALSE, (L"Local\\" + name_ + CLOSING_SUFFIX).c_str())};
    }
}

void SingleInstance::closingCalledOff() {
    closing_.reset();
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

void SingleInstance::tellRefused(const std::string& reason) const {
    MessageBoxW(nullptr, widen(reason).c_str(), uiText(IDS_MESSAGE_TITLE).c_str(),
                MB_OK | MB_ICONWARNING);
}

}  // namespace harumo::win32
