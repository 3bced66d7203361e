// The requests of the window's behaviour, carried out with the Windows API.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <utility>

#include "store/fill_in.h"
#include "store/win32_text.h"
#include "window/clipboard_exchange.h"
#include "window/win32/clipboard_worker.h"
#include "window/win32/crlf_text.h"
#include "window/win32/dpi.h"
#include "window/win32/form1.h"

#include <algorithm>
#include "window/win32/phrases.h"

#include "store/file_io.h"
#include "window/win32/message_loop.h"
#include "window/win32/resource_ids.h"
#include "window/win32/save_failure_prompt.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

namespace {

struct PopupSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK checkPopup(HWND window, LPARAM search) {
    auto& popups = *reinterpret_cast<PopupSearch*>(search);
    if (GetWindow(window, GW_OWNER) == popups.owner && IsWindowVisible(window) != 0 &&
        IsWindowEnabled(window) != 0) {
        popups.found = window;
        return FALSE;
    }
    return TRUE;
}

// What GetWindow(owner, GW_ENABLEDPOPUP) gives on Windows; Wine answers that one with nothing.
HWND enabledPopupOf(HWND owner) {
    PopupSearch search{owner, nullptr};
    EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), &checkPopup,
                      reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// The load comes before the rows are made, which are then made as they look: each change of a
// control is a round trip to the window system.
void Form1::showRow(SlotIndex n, const RowLook& look) {
    Row& row = rows_[static_cast<std::size_t>(n)];
    row.color = look.color;
    row.copyTip = withCrLf(widen(look.copyTip));
    row.pasteTip = withCrLf(widen(look.pasteTip));
    row.names = look.names;
    row.preview = look.preview;
    if (row.frame1 == nullptr) {
        row.flag = widen(look.flag);
        row.label = widen(look.label);
        row.pasteEnabled = look.pasteEnabled;
        return;
    }
    nameRow(row);
    if (tooltip_ != nullptr) {
        SendMessageW(tooltip_, TTM_UPDATE, 0, 0);  // a tooltip on the screen follows its slot
    }
    // Only what differs is sent.
    showCaption(row.comC, row.flag, widen(look.flag));
    showCaption(row.command1, row.label, widen(look.label));
    keepFocusReachable();
    if (look.pasteEnabled != row.pasteEnabled) {
        row.pasteEnabled = look.pasteEnabled;
        EnableWindow(row.comP, look.pasteEnabled ? TRUE : FALSE);
    }
    // Hidden, the window draws everything afresh when it is shown.
    if (IsWindowVisible(form1_) != FALSE) {
        for (const HWND button : {row.comC, row.command1, row.comP}) {
            InvalidateRect(button, nullptr, FALSE);
        }
    }
}

void Form1::showCaption(HWND button, std::wstring& shown, std::wstring caption) {
    if (caption != shown) {
        shown = std::move(caption);
        SetWindowTextW(button, shown.c_str());
    }
}

void Form1::setTitle(std::string_view title) {
    SetWindowTextW(form1_, widen(title).c_str());
}

void Form1::setTopmost(Topmost topmost) {
    HWND band = HWND_TOPMOST;
    switch (topmost) {
        case Topmost::On:
            band = HWND_TOPMOST;
            break;
        case Topmost::Off:
            band = HWND_NOTOPMOST;
            break;
    }
    SetWindowPos(form1_, band, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

Result Form1::putClipboardText(SlotBoard::SharedText text) {
    return putClipboardTextWithin(std::move(text), CLIPBOARD_READ_LIMIT);
}

ClipboardRead Form1::getClipboardText() {
    return readClipboardWithin(CLIPBOARD_READ_LIMIT);
}

std::optional<ClipboardRead> Form1::finishClipboardReadNow() {
    return finishReadNow();
}

void Form1::hideWindow() {
    ShowWindow(form1_, SW_HIDE);
}

void Form1::showWindow() {
    // A window hidden from the minimised state would otherwise come back minimised.
    ShowWindow(form1_, IsIconic(form1_) != 0 ? SW_RESTORE : SW_SHOW);
}

// The start that asked for this has allowed this process to take the foreground
// (AllowSetForegroundWindow); without that, Windows only flashes the window.
void Form1::raiseWindow() {
    if (IsIconic(form1_) != 0) {
        ShowWindow(form1_, SW_RESTORE);
    }
    SetForegroundWindow(form1_);
}

TrayIcon Form1::showTrayIcon() {
    return tray_.add(form1_, smallIcon_);
}

void Form1::removeTrayIcon() {
    tray_.remove();
}

// The shell shows every icon it takes, in the overflow area at worst.
TrayIcon Form1::trayIconDocked() {
    return tray_.added() ? TrayIcon::Shown : TrayIcon::NotShown;
}

void Form1::startTrayIconCheck(std::chrono::milliseconds delay) {
    SetTimer(form1_, TRAY_ICON_CHECK_TIMER_ID, static_cast<UINT>(delay.count()), nullptr);
}

// A minimised window stands at -32000, -32000 until it is restored: its place is the one it
// comes back to. The window is a tool window, whose normal place is in screen coordinates.
RECT Form1::outerRect() const {
    RECT outer{};
    if (IsIconic(form1_) != 0) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        if (GetWindowPlacement(form1_, &placement) != 0) {
            return placement.rcNormalPosition;
        }
    }
    GetWindowRect(form1_, &outer);
    return outer;
}

// The slot file keeps positions in pixels at 96 dots per inch, converted with the DPI of the
// monitor that holds the window's corner.
std::optional<WindowPosition> Form1::windowPosition() {
    const RECT outer = outerRect();
    if (outer.right <= outer.left) {
        return std::nullopt;
    }
    return BasePixels{monitors(form1_)}.toBase({outer.left, outer.top});
}

int Form1::windowWidth() {
    const RECT outer = outerRect();
    return BasePixels{monitors(form1_)}.lengthToBase(outer.right - outer.left,
                                                     {outer.left, outer.top});
}

std::vector<ScreenRect> Form1::screens() {
    return BasePixels{monitors(form1_)}.workAreas();
}

void Form1::moveWindow(WindowPosition position) {
    const WindowPosition device = BasePixels{monitors(form1_)}.toDevice(position);
    SetWindowPos(form1_, nullptr, device.left, device.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::beep() {
    MessageBeep(MB_OK);
}

void Form1::runPendingEvents() {
    runPendingMessages();
}

LoadFailureChoice Form1::askAfterFailedLoad(std::string_view path, std::string_view reason) {
    return win32::askAfterFailedLoad(form1_, path, reason);
}

SaveFailureChoice Form1::askAfterFailedSave(std::string_view path, std::string_view reason,
                                            SaveRetry retry) {
    return win32::askAfterFailedSave(form1_, path, reason, retry);
}

std::optional<std::filesystem::path> Form1::askOtherSlotFile() {
    return win32::askOtherSlotFile(form1_);
}

// A message box and the save dialog end with the window that owns them, which the program's end
// destroys right after this.
void Form1::abandonQuestion() {
}

// The question is the window's own enabled popup; the new start let this program take the
// foreground.
void Form1::raiseQuestion() {
    if (const HWND question = enabledPopupOf(form1_); question != nullptr) {
        SetForegroundWindow(question);
    }
}

void Form1::showSaveProblem(std::string_view path, std::string_view reason) {
    win32::showSaveProblem(form1_, path, reason);
}

void Form1::showHistoryProblem(std::string_view path, std::string_view reason) {
    win32::showHistoryProblem(form1_, path, reason);
}

void Form1::startSaveTimer(std::chrono::milliseconds delay) {
    SetTimer(form1_, SAVE_TIMER_ID, static_cast<UINT>(delay.count()), nullptr);
}

// PostMessage may be called from any thread; the message is handled on the window's own. Once
// the window is gone there is nobody left to tell.
void Form1::postSaveFinished() {
    if (const HWND target = saveFinishedTarget_.load(); target != nullptr) {
        PostMessageW(target, WM_SAVE_FINISHED, 0, 0);
    }
}

// Each watch waits on a thread of its own, which under Windows holds about a mebibyte of memory:
// the watches of the load wait for the first picture (startFolderWatches).
void Form1::watchFiles(const std::vector<std::filesystem::path>& files) {
    watchedFolders_.clear();
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path folder = folderOf(file);
        if (std::ranges::find(watchedFolders_, folder) == watchedFolders_.end() &&
            watchedFolders_.size() < folderWatches_.size()) {
            watchedFolders_.push_back(folder);
        }
    }
    if (firstPictureShown_) {
        startFolderWatches();
    }
}

void Form1::startFolderWatches() {
    for (std::size_t n = 0; n < watchedFolders_.size(); ++n) {
        folderWatches_[n].start(watchedFolders_[n], form1_, WM_SLOT_FILE_TOUCHED);
    }
}

void Form1::startStillTimer(std::chrono::milliseconds delay) {
    SetTimer(form1_, STILL_TIMER_ID, static_cast<UINT>(delay.count()), nullptr);
}

void Form1::postOutsideReadFinished() {
    if (const HWND target = saveFinishedTarget_.load(); target != nullptr) {
        PostMessageW(target, WM_OUTSIDE_READ_FINISHED, 0, 0);
    }
}

void Form1::showClashNote(const std::vector<SlotIndex>& rows) {
    win32::showClashNote(form1_, rows);
}

// A GUI program has no console of its own: the message goes to the standard error that a
// starting shell may have handed down, and to the debugger.
KeyGrab Form1::grabDesktopKey(const KeyChord& chord) {
    return registerDesktopKey(form1_, chord);
}

void Form1::setTrayTip(std::string_view tip) {
    tray_.setTip(tip);
}

void Form1::sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) {
    const UINT text =
        problem == DesktopKeyProblem::HeldElsewhere ? IDS_KEY_HELD_ELSEWHERE : IDS_KEY_UNREADABLE;
    showNote(form1_, widen(fillIn(uiString(text), {std::string{key}})), uiText(IDS_KEY_NOTE_TITLE));
}

KeyboardHolder Form1::rememberKeyboardHolder() {
    return keyboardReturn_.remember(form1_);
}

void Form1::takeKeyboardForChoice(SlotIndex n) {
    SetForegroundWindow(form1_);
    focusByKeyboard({FocusKind::Command1, n});
}

void Form1::giveKeyboardBack() {
    focusPreview_.hide();
    keyboardReturn_.giveBack();
}

void Form1::pasteWhenBack() {
    keyboardReturn_.pasteWhenBack(form1_);
}

void Form1::reportOnConsole(std::string_view message) {
    const std::string line = std::string{message} + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    OutputDebugStringW(widen(line).c_str());
}

}  // namespace harumo::win32
