#include "window/win32/slot_editor_window.h"

#include <string>

#include "store/win32_text.h"
#include "window/win32/accessible_annotations.h"
#include "window/win32/crlf_text.h"
#include "window/win32/resource_ids.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

constexpr wchar_t EDITOR_CLASS[] = L"HarumoSlotEditor";
constexpr int EDIT_ID = 100;  // apart from IDOK and IDCANCEL, which its notifications would hit
constexpr int OK_ID = IDOK;
constexpr int CANCEL_ID = IDCANCEL;
constexpr int BUTTON_WIDTH = 88;
constexpr int BUTTON_HEIGHT = 26;
constexpr int GAP = 8;

enum class Outcome { Open, Accepted, Cancelled };

struct Editor {
    HWND window = nullptr;
    HWND edit = nullptr;
    HWND ok = nullptr;
    HWND cancel = nullptr;
    Outcome outcome = Outcome::Open;
};

void layOut(const Editor& editor) {
    RECT client{};
    GetClientRect(editor.window, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    const int buttonsTop = height - GAP - BUTTON_HEIGHT;
    MoveWindow(editor.edit, GAP, GAP, width - 2 * GAP, buttonsTop - 2 * GAP, TRUE);
    MoveWindow(editor.cancel, width - GAP - BUTTON_WIDTH, buttonsTop, BUTTON_WIDTH, BUTTON_HEIGHT,
               TRUE);
    MoveWindow(editor.ok, width - 2 * (GAP + BUTTON_WIDTH), buttonsTop, BUTTON_WIDTH, BUTTON_HEIGHT,
               TRUE);
}

LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* editor = reinterpret_cast<Editor*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_ACTIVATE:
        case WM_SETFOCUS:
            // The window itself takes no keys: they are the edit control's.
            if (editor != nullptr && editor->edit != nullptr && LOWORD(wParam) != WA_INACTIVE) {
                SetFocus(editor->edit);
                return 0;
            }
            break;
        case WM_SIZE:
            if (editor != nullptr && editor->edit != nullptr) {
                layOut(*editor);
            }
            return 0;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) {
                break;
            }
            if (editor != nullptr && LOWORD(wParam) == OK_ID) {
                editor->outcome = Outcome::Accepted;
                return 0;
            }
            if (editor != nullptr && LOWORD(wParam) == CANCEL_ID) {
                editor->outcome = Outcome::Cancelled;
                return 0;
            }
            break;
        case WM_CLOSE:
            if (editor != nullptr) {
                editor->outcome = Outcome::Cancelled;
            }
            return 0;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool registerEditorClass(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, EDITOR_CLASS, &windowClass) != 0) {
        return true;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = editorProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = EDITOR_CLASS;
    return RegisterClassExW(&windowClass) != 0;
}

std::wstring titleOf(SlotIndex n) {
    return uiTextWith(IDS_EDITOR_TITLE, std::to_wstring(n + 1));
}

bool createControls(HINSTANCE instance, Editor& editor, const std::wstring& text, HFONT font) {
    editor.edit = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"EDIT", nullptr,
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
            ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL,
        0, 0, 0, 0, editor.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(EDIT_ID)), instance,
        nullptr);
    editor.ok = CreateWindowExW(0, L"BUTTON", uiText(IDS_EDITOR_OK).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0,
                                editor.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(OK_ID)),
                                instance, nullptr);
    editor.cancel = CreateWindowExW(
        0, L"BUTTON", uiText(IDS_EDITOR_CANCEL).c_str(),
        WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, editor.window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(CANCEL_ID)), instance, nullptr);
    if (editor.edit == nullptr || editor.ok == nullptr || editor.cancel == nullptr) {
        return false;
    }
    for (HWND control : {editor.edit, editor.ok, editor.cancel}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    // Without it a multi-line edit control stops at 32 767 characters.
    SendMessageW(editor.edit, EM_SETLIMITTEXT, 0, 0);
    SetWindowTextW(editor.edit, text.c_str());
    layOut(editor);
    return true;
}

// Escape, Ctrl+Return and Tab are the window's, not the edit control's: it would take Escape and
// type the others.
bool editorKey(Editor& editor, const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    const bool control = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (message.wParam) {
        case VK_ESCAPE:
            editor.outcome = Outcome::Cancelled;
            return true;
        case VK_RETURN:
            if (control) {
                editor.outcome = Outcome::Accepted;
                return true;
            }
            return false;
        case VK_TAB: {
            if (control) {
                return false;  // Ctrl+Tab types a tab
            }
            const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
            SetFocus(GetNextDlgTabItem(editor.window, GetFocus(), back ? TRUE : FALSE));
            return true;
        }
        default:
            return false;
    }
}

std::wstring editedText(HWND edit) {
    const int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

}  // namespace

std::optional<std::string> editSlotTextModally(HINSTANCE instance, HWND owner, SlotIndex n,
                                               const std::string& text, HFONT font) {
    if (!registerEditorClass(instance)) {
        return std::nullopt;
    }
    Editor editor;
    RECT ownerRect{};
    GetWindowRect(owner, &ownerRect);
    editor.window =
        CreateWindowExW(WS_EX_DLGMODALFRAME, EDITOR_CLASS, titleOf(n).c_str(),
                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, ownerRect.right + GAP,
                        ownerRect.top, 560, 380, owner, nullptr, instance, &editor);
    if (editor.window == nullptr) {
        return std::nullopt;
    }
    if (!createControls(instance, editor, withCrLf(widen(text)), font)) {
        DestroyWindow(editor.window);
        return std::nullopt;
    }
    // A screen reader names the edit control by what it holds.
    AccessibleAnnotations annotations;
    annotations.setName(editor.edit, uiTextWith(IDS_EDITOR_TEXT_NAME, std::to_wstring(n + 1)));
    EnableWindow(owner, FALSE);
    ShowWindow(editor.window, SW_SHOW);
    SetForegroundWindow(editor.window);
    SetFocus(editor.edit);
    MSG message{};
    while (editor.outcome == Outcome::Open) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(
                static_cast<int>(message.wParam));  // for the loop that runs the program
            editor.outcome = Outcome::Cancelled;
            break;
        }
        if (got < 0) {
            editor.outcome = Outcome::Cancelled;
            break;
        }
        if (IsChild(editor.window, message.hwnd) != 0 || message.hwnd == editor.window) {
            if (editorKey(editor, message)) {
                continue;
            }
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    std::optional<std::string> result;
    if (editor.outcome == Outcome::Accepted) {
        result = narrow(editedText(editor.edit));
    }
    EnableWindow(owner, TRUE);
    annotations.forget(editor.edit);
    DestroyWindow(editor.window);
    return result;
}

}  // namespace harumo::win32
