#include "window/win32/tray_record.h"

#include <algorithm>
#include <string>

#include "store/win32_text.h"
#include "window/tray_hider.h"

namespace harumo::win32 {

TrayRecord::~TrayRecord() {
    if (added_) {
        remove();
    }
}

// A shell that is busy (starting up, or under load) can answer an add too late: the request
// fails although the icon went up, which a change of it then finds, or fails before the icon
// could go up, which a second add may mend.
TrayIcon TrayRecord::add(HWND window, HICON icon) {
    fill(window, icon);
    added_ = Shell_NotifyIconA(NIM_ADD, &record_) != 0 ||
             Shell_NotifyIconA(NIM_MODIFY, &record_) != 0 ||
             Shell_NotifyIconA(NIM_ADD, &record_) != 0;
    return added_ ? TrayIcon::Shown : TrayIcon::NotShown;
}

void TrayRecord::remove() {
    Shell_NotifyIconA(NIM_DELETE, &record_);
    added_ = false;
}

void TrayRecord::fill(HWND window, HICON icon) {
    // The record's first form: every shell takes it, and it has all the fields used here.
    record_.cbSize = NOTIFYICONDATAA_V1_SIZE;
    record_.hWnd = window;
    record_.uID = TRAY_ICON_ID;
    record_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record_.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    record_.hIcon = icon;
    const std::string tip = toAnsi(tip_);
    const std::size_t length = std::min(tip.size(), sizeof(record_.szTip) - 1);
    std::fill(std::begin(record_.szTip), std::end(record_.szTip), '\0');
    std::copy_n(tip.begin(), length, record_.szTip);
}

}  // namespace harumo::win32
