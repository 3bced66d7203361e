#include "window/win32/desktop_hotkey.h"

#include <array>
#include <string_view>

namespace harumo::win32 {

namespace {

constexpr UINT PASTE_POLL_MS = 20;
constexpr int PASTE_TRIES = 150;  // three seconds
constexpr int READY_TICKS = 5;    // a tenth of a second

// The virtual key of each key a chord can name, in the order of NamedKey.
constexpr std::array<UINT, 17> NAMED_KEYS{
    VK_SPACE, VK_ESCAPE, VK_TAB,  VK_BACK, VK_RETURN, VK_INSERT, VK_DELETE, VK_PAUSE, VK_SNAPSHOT,
    VK_HOME,  VK_END,    VK_LEFT, VK_UP,   VK_RIGHT,  VK_DOWN,   VK_PRIOR,  VK_NEXT,
};

// Where the punctuation keys sit on a US keyboard, which names the keys of the others.
UINT punctuationKey(char c) {
    constexpr std::string_view marks = ",.-=/;'[]\\`";
    constexpr std::array<UINT, 11> keys{VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_MINUS, VK_OEM_PLUS,
                                        VK_OEM_2,     VK_OEM_1,      VK_OEM_7,     VK_OEM_4,
                                        VK_OEM_6,     VK_OEM_5,      VK_OEM_3};
    const std::size_t at = marks.find(c);
    return at == std::string_view::npos ? 0 : keys[at];
}

UINT virtualKeyOf(const KeyChord& chord) {
    if (chord.character != 0) {
        const char c = chord.character;
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return static_cast<UINT>(c);
        }
        return punctuationKey(c);
    }
    if (chord.function != 0) {
        return static_cast<UINT>(VK_F1 + chord.function - 1);
    }
    return NAMED_KEYS[static_cast<std::size_t>(*chord.named)];
}

UINT modifiersOf(const KeyModifiers& modifiers) {
    UINT flags = MOD_NOREPEAT;  // a key held down brings the window once
    if (modifiers.alt) {
        flags |= MOD_ALT;
    }
    if (modifiers.control) {
        flags |= MOD_CONTROL;
    }
    if (modifiers.shift) {
        flags |= MOD_SHIFT;
    }
    if (modifiers.meta) {
        flags |= MOD_WIN;
    }
    return flags;
}

bool modifiersHeld() {
    for (const int key : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN}) {
        if ((GetAsyncKeyState(key) & 0x8000) != 0) {
            return true;
        }
    }
    return false;
}

INPUT keyInput(WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    // With its scan code as a keyboard gives it: some programs read that rather than the key.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

// In front is not yet typing: the window's thread gives the focus to its control as it takes in
// its activation, and a key sent before would find no control.
bool hasKeyboard(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) != 0 &&
           info.hwndFocus != nullptr && GetAncestor(info.hwndFocus, GA_ROOT) == window;
}

bool ownWindow(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

}  // namespace

KeyGrab registerDesktopKey(HWND window, const KeyChord& chord) {
    const UINT key = virtualKeyOf(chord);
    if (key == 0) {
        return KeyGrab::NotOffered;
    }
    return RegisterHotKey(window, DESKTOP_HOTKEY_ID, modifiersOf(chord.modifiers), key) != 0
               ? KeyGrab::Grabbed
               : KeyGrab::HeldElsewhere;
}

KeyboardHolder KeyboardReturn::remember(HWND own) {
    if (own_ != nullptr) {
        KillTimer(own_, PASTE_TIMER_ID);  // a paste still waiting is for a choice gone by
    }
    remembered_ = nullptr;
    const HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) {
        return KeyboardHolder::Nobody;
    }
    if (foreground == own || ownWindow(foreground)) {
        return KeyboardHolder::ThisWindow;
    }
    remembered_ = foreground;
    return KeyboardHolder::OtherProgram;
}

void KeyboardReturn::giveBack() const {
    if (remembered_ != nullptr && IsWindow(remembered_) != 0) {
        SetForegroundWindow(remembered_);
    }
}

void KeyboardReturn::pasteWhenBack(HWND own) {
    if (remembered_ == nullptr) {
        return;
    }
    own_ = own;
    triesLeft_ = PASTE_TRIES;
    readyTicks_ = 0;
    SetTimer(own_, PASTE_TIMER_ID, PASTE_POLL_MS, nullptr);
}

void KeyboardReturn::onPasteTimer() {
    if (--triesLeft_ < 0 || IsWindow(remembered_) == 0) {
        KillTimer(own_, PASTE_TIMER_ID);
        return;
    }
    const HWND foreground = GetForegroundWindow();
    // A program that has the clipboard open just then (a clipboard viewer reading the new text)
    // would make the paste find it shut.
    if (foreground != remembered_ || ownWindow(foreground) || !hasKeyboard(remembered_) ||
        modifiersHeld() || GetOpenClipboardWindow() != nullptr) {
        readyTicks_ = 0;
        return;
    }
    // Once in front, the program is still taking in its activation (under Wine the X server's
    // focus follows a moment later, and keys sent meanwhile are lost): a few polls in a row.
    if (++readyTicks_ < READY_TICKS) {
        return;
    }
    KillTimer(own_, PASTE_TIMER_ID);
    std::array<INPUT, 4> inputs{keyInput(VK_CONTROL, 0), keyInput('V', 0),
                                keyInput('V', KEYEVENTF_KEYUP),
                                keyInput(VK_CONTROL, KEYEVENTF_KEYUP)};
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace harumo::win32
