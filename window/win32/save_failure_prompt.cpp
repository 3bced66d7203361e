#include "window/win32/save_failure_prompt.h"

#include <string>

#include "window/win32/text_convert.h"

namespace harumo::win32 {

SaveFailureChoice askAfterFailedSave(HWND owner, std::string_view path, std::string_view reason) {
    const std::wstring text = L"スロットを保存できませんでした。\n\n" + widen(path) + L"\n" +
                              widen(reason) +
                              L"\n\n再試行: もう一度保存する\n続行: 保存せずに終了する\n"
                              L"キャンセル: 終了しない";
    const int answer = MessageBoxW(owner, text.c_str(), L"ハルモ",
                                   MB_CANCELTRYCONTINUE | MB_ICONWARNING | MB_DEFBUTTON2);
    switch (answer) {
        case IDTRYAGAIN:
            return SaveFailureChoice::TryAgain;
        case IDCONTINUE:
            return SaveFailureChoice::QuitWithoutSaving;
        default:
            return SaveFailureChoice::KeepRunning;
    }
}

}  // namespace harumo::win32
