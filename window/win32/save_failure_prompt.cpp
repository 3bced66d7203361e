#include "window/win32/save_failure_prompt.h"

#include <commctrl.h>
#include <commdlg.h>
#include <objbase.h>

#include <algorithm>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "store/fill_in.h"
#include "store/win32_text.h"
#include "window/save_choices.h"
#include "window/win32/box_placement.h"
#include "window/win32/resource_ids.h"
#include "window/win32/system_library.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

std::wstring fileAndReason(std::string_view path, std::string_view reason) {
    return widen(path) + L"\n" + widen(reason);
}

UINT buttonCaption(SaveFailureChoice choice) {
    switch (choice) {
        case SaveFailureChoice::TryAgain:
            return IDS_SAVE_BUTTON_TRY_AGAIN;
        case SaveFailureChoice::SaveElsewhere:
            return IDS_SAVE_BUTTON_ELSEWHERE;
        case SaveFailureChoice::QuitWithoutSaving:
            return IDS_SAVE_BUTTON_QUIT;
        case SaveFailureChoice::KeepRunning:
            break;
    }
    return IDS_SAVE_BUTTON_KEEP_RUNNING;
}

// Centred on a window near the screen's edge, the dialog would hang over that edge.
HRESULT CALLBACK keepOnScreen(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    if (notification == TDN_CREATED) {
        keepOnItsScreen(dialog);
    }
    return S_OK;
}

// More ways on than a message box has buttons: the task dialog gives each its own. Nothing when
// the system cannot show one.
std::optional<SaveFailureChoice> askWithTaskDialog(HWND owner, std::string_view path,
                                                   std::string_view reason, SaveRetry retry) {
    const std::vector<SaveFailureChoice> choices = offeredSaveChoices(retry);
    constexpr int FIRST_BUTTON = 100;
    std::vector<std::wstring> captions;
    for (const SaveFailureChoice choice : choices) {
        captions.push_back(uiText(buttonCaption(choice)));
    }
    std::vector<TASKDIALOG_BUTTON> buttons;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        buttons.push_back({FIRST_BUTTON + static_cast<int>(i), captions[i].c_str()});
    }
    const std::wstring title = uiText(IDS_MESSAGE_TITLE);
    const std::wstring instruction = uiText(IDS_SAVE_NOT_SAVED);
    const std::wstring content = fileAndReason(path, reason);
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof(config);
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = instruction.c_str();
    config.pszContent = content.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = FIRST_BUTTON;
    config.pfCallback = keepOnScreen;
    int pressed = 0;
    if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
        return std::nullopt;
    }
    const int index = pressed - FIRST_BUTTON;
    if (index < 0 || index >= static_cast<int>(choices.size())) {
        return SaveFailureChoice::KeepRunning;  // closed or cancelled
    }
    return choices[static_cast<std::size_t>(index)];
}

}  // namespace

LoadFailureChoice askAfterFailedLoad(HWND owner, std::string_view path, std::string_view reason) {
    const std::wstring question = uiText(IDS_LOAD_NOT_READ) + L"\n\n" +
                                  fileAndReason(path, reason) + L"\n\n" + uiText(IDS_LOAD_CHOICES);
    // The window has not shown yet, but it has its place: the question stands beside it there.
    std::optional<RECT> window;
    RECT rect{};
    if (GetWindowRect(owner, &rect) != 0) {
        window = rect;
    }
    const BoxBesideWindow placed{window};
    const int answer = MessageBoxW(owner, question.c_str(), uiText(IDS_MESSAGE_TITLE).c_str(),
                                   MB_RETRYCANCEL | MB_ICONWARNING);
    return answer == IDRETRY ? LoadFailureChoice::TryAgain : LoadFailureChoice::GoOnEmpty;
}

SaveFailureChoice askAfterFailedSave(HWND owner, std::string_view path, std::string_view reason,
                                     SaveRetry retry) {
    const std::wstring facts = uiText(IDS_SAVE_NOT_SAVED) + L"\n\n" + fileAndReason(path, reason);
    switch (retry) {
        case SaveRetry::TryAgain: {
            if (std::optional<SaveFailureChoice> chosen =
                    askWithTaskDialog(owner, path, reason, retry)) {
                return *chosen;
            }
            // Without a task dialog, the three ways a message box holds.
            const std::wstring question = facts + L"\n\n" + uiText(IDS_SAVE_TRY_AGAIN_CHOICES);
            switch (MessageBoxW(owner, question.c_str(), uiText(IDS_MESSAGE_TITLE).c_str(),
                                MB_CANCELTRYCONTINUE | MB_ICONWARNING | MB_DEFBUTTON2)) {
                case IDTRYAGAIN:
                    return SaveFailureChoice::TryAgain;
                case IDCONTINUE:
                    return SaveFailureChoice::QuitWithoutSaving;
                default:
                    return SaveFailureChoice::KeepRunning;
            }
        }
        case SaveRetry::SaveElsewhere: {
            const std::wstring question = facts + L"\n\n" + uiText(IDS_SAVE_ELSEWHERE_CHOICES);
            switch (MessageBoxW(owner, question.c_str(), uiText(IDS_MESSAGE_TITLE).c_str(),
                                MB_YESNOCANCEL | MB_ICONWARNING)) {
                case IDYES:
                    return SaveFailureChoice::SaveElsewhere;
                case IDNO:
                    return SaveFailureChoice::QuitWithoutSaving;
                default:
                    return SaveFailureChoice::KeepRunning;
            }
        }
    }
    return SaveFailureChoice::KeepRunning;
}

namespace {

// COM on this thread for as long as it lives; one already there is only counted once more.
class ComApartment {
public:
    ComApartment() : started_{SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))} {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ~ComApartment() {
        if (started_) {
            CoUninitialize();
        }
    }

private:
    bool started_;
};

}  // namespace

std::optional<std::filesystem::path> askOtherSlotFile(HWND owner) {
    // The table cannot hold the NULs between the filter's parts: it keeps '|' in their place.
    std::wstring filter = uiText(IDS_SAVE_FILE_FILTER);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    const std::wstring title = uiText(IDS_SAVE_DIALOG_TITLE);
    std::vector<wchar_t> file(32768, L'\0');  // room for a long path
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = L"ini";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    // The dialog shows the shell's folders, which are COM objects: the thread needs an apartment,
    // which the window otherwise starts only once its first picture is on the screen.
    const ComApartment apartment;
    const SystemLibrary dialogs{L"comdlg32.dll"};
    auto* const getSaveFileName =
        dialogs.function<std::remove_pointer_t<decltype(&GetSaveFileNameW)>>("GetSaveFileNameW");
    if (getSaveFileName == nullptr || getSaveFileName(&dialog) == 0) {
        return std::nullopt;
    }
    return std::filesystem::path{std::wstring{file.data()}};
}

namespace {

// A message box is modal to its own thread only: on one of its own it holds up nothing. It ends
// with the process if the user never closes it.
void showNoteBeside(HWND beside, std::wstring note, UINT icon,
                    std::wstring title = uiText(IDS_MESSAGE_TITLE)) {
    std::optional<RECT> window;
    RECT rect{};
    if (IsWindowVisible(beside) != 0 && GetWindowRect(beside, &rect) != 0) {
        window = rect;  // hidden in the tray: where the system puts it
    }
    std::thread{[note = std::move(note), title = std::move(title), window, icon] {
        const BoxBesideWindow placed{window};
        MessageBoxW(nullptr, note.c_str(), title.c_str(), MB_OK | icon | MB_TOPMOST);
    }}.detach();
}

}  // namespace

void showSaveProblem(HWND beside, std::string_view path, std::string_view reason) {
    showNoteBeside(beside,
                   uiText(IDS_SAVE_NOT_SAVED) + L"\n\n" + fileAndReason(path, reason) + L"\n\n" +
                       uiText(IDS_SAVE_KEPT_IN_WINDOW),
                   MB_ICONWARNING);
}

void showHistoryProblem(HWND beside, std::string_view path, std::string_view reason) {
    showNoteBeside(beside,
                   uiText(IDS_HISTORY_NOT_SAVED) + L"\n\n" + fileAndReason(path, reason) + L"\n\n" +
                       uiText(IDS_HISTORY_KEPT_WHILE_RUNNING),
                   MB_ICONWARNING);
}

void showNote(HWND beside, std::wstring note, std::wstring title) {
    showNoteBeside(beside, std::move(note), MB_ICONWARNING, std::move(title));
}

void showClashNote(HWND beside, const std::vector<SlotIndex>& rows) {
    std::wstring numbers;
    for (const SlotIndex n : rows) {
        numbers += (numbers.empty() ? L"" : L", ") + std::to_wstring(n + 1);
    }
    const std::string said = fillIn(narrow(uiText(IDS_CLASH_CHANGED_BOTH)), {narrow(numbers)});
    showNoteBeside(beside, widen(said) + L"\n\n" + uiText(IDS_CLASH_BOTH_KEPT), MB_ICONINFORMATION);
}

}  // namespace harumo::win32
