#include "window/win32/save_failure_prompt.h"

#include <commdlg.h>

#include <string>
#include <thread>
#include <vector>

#include "store/win32_text.h"

namespace harumo::win32 {

namespace {

constexpr const wchar_t* CAPTION = L"ハルモ";

// Every text of these prompts, in both languages, kept here together.
struct Texts {
    const wchar_t* notSaved;
    const wchar_t* tryAgainChoices;
    const wchar_t* elsewhereChoices;
    const wchar_t* notRead;
    const wchar_t* loadChoices;
    const wchar_t* keptInWindow;
    const wchar_t* saveDialogTitle;
    const wchar_t* fileFilter;  // pairs of NUL-ended strings, ended by an empty one
};

constexpr Texts ENGLISH{
    L"The slots could not be saved.",
    L"Try Again: save again\nContinue: quit without saving\nCancel: keep running",
    L"The file could not be read at start, so it is not replaced.\n\n"
    L"Yes: save the slots to another file\nNo: quit without saving\nCancel: keep running",
    L"The slot file could not be read.",
    L"Its slots are not shown, and the file will not be overwritten.\n\n"
    L"Retry: read it again\nCancel: go on with empty slots",
    L"The slots are kept in the window; saving is tried again at the next change and when the "
    L"program ends.",
    L"Save the slots to",
    L"Slot files (*.ini)\0*.ini\0All files (*.*)\0*.*\0",
};

constexpr Texts JAPANESE{
    L"スロットを保存できませんでした。",
    L"再試行: もう一度保存する\n続行: 保存せずに終了する\nキャンセル: 終了しない",
    L"このファイルは起動時に読めなかったため、置き換えません。\n\n"
    L"はい: スロットを別のファイルに保存する\nいいえ: 保存せずに終了する\nキャンセル: 終了しない",
    L"スロットのファイルを読めませんでした。",
    L"そのスロットは表示されず、ファイルは上書きされません。\n\n"
    L"再試行: もう一度読む\nキャンセル: 空のスロットで続ける",
    L"スロットはウィンドウに残っています。次の変更時と終了時にもう一度保存します。",
    L"スロットの保存先",
    L"スロットのファイル (*.ini)\0*.ini\0すべてのファイル (*.*)\0*.*\0",
};

const Texts& texts() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? JAPANESE : ENGLISH;
}

std::wstring fileAndReason(std::string_view path, std::string_view reason) {
    return widen(path) + L"\n" + widen(reason);
}

}  // namespace

LoadFailureChoice askAfterFailedLoad(HWND owner, std::string_view path, std::string_view reason) {
    const Texts& t = texts();
    const std::wstring text =
        std::wstring{t.notRead} + L"\n\n" + fileAndReason(path, reason) + L"\n\n" + t.loadChoices;
    const int answer = MessageBoxW(owner, text.c_str(), CAPTION, MB_RETRYCANCEL | MB_ICONWARNING);
    return answer == IDRETRY ? LoadFailureChoice::TryAgain : LoadFailureChoice::GoOnEmpty;
}

SaveFailureChoice askAfterFailedSave(HWND owner, std::string_view path, std::string_view reason,
                                     SaveRetry retry) {
    const Texts& t = texts();
    const std::wstring facts = std::wstring{t.notSaved} + L"\n\n" + fileAndReason(path, reason);
    switch (retry) {
        case SaveRetry::TryAgain: {
            const std::wstring text = facts + L"\n\n" + t.tryAgainChoices;
            switch (MessageBoxW(owner, text.c_str(), CAPTION,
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
            const std::wstring text = facts + L"\n\n" + t.elsewhereChoices;
            switch (MessageBoxW(owner, text.c_str(), CAPTION, MB_YESNOCANCEL | MB_ICONWARNING)) {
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

std::optional<std::filesystem::path> askOtherSlotFile(HWND owner) {
    const Texts& t = texts();
    std::vector<wchar_t> file(32768, L'\0');  // room for a long path
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = t.fileFilter;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = t.saveDialogTitle;
    dialog.lpstrDefExt = L"ini";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (GetSaveFileNameW(&dialog) == 0) {
        return std::nullopt;
    }
    return std::filesystem::path{std::wstring{file.data()}};
}

void showSaveProblem(std::string_view path, std::string_view reason) {
    const Texts& t = texts();
    std::wstring text =
        std::wstring{t.notSaved} + L"\n\n" + fileAndReason(path, reason) + L"\n\n" + t.keptInWindow;
    // A message box is modal to its own thread only: on one of its own it holds up nothing. It
    // ends with the process if the user never closes it.
    std::thread{[text = std::move(text)] {
        MessageBoxW(nullptr, text.c_str(), CAPTION, MB_OK | MB_ICONWARNING | MB_TOPMOST);
    }}.detach();
}

}  // namespace harumo::win32
