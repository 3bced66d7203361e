#include "window/win32/tray_record.h"

#include <algorithm>
#include <string>

#include "store/win32_text.h"
#include "window/tray_hider.h"

namespace harumo::win32 {

NOTIFYICONDATAA trayRecord{};

void fillTrayRecord(HWND window, HICON icon) {
    // The record's first form: every shell takes it, and it has all the fields used here.
    trayRecord.cbSize = NOTIFYICONDATAA_V1_SIZE;
    trayRecord.hWnd = window;
    trayRecord.uID = TRAY_ICON_ID;
    trayRecord.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    trayRecord.uCallbackMessage = TRAY_CALLBACK_MESSAGE;
    trayRecord.hIcon = icon;
    const std::string tip = toAnsi(TRAY_TIP);
    const std::size_t length = std::min(tip.size(), sizeof(trayRecord.szTip) - 1);
    std::fill(std::begin(trayRecord.szTip), std::end(trayRecord.szTip), '\0');
    std::copy_n(tip.begin(), length, trayRecord.szTip);
}

}  // namespace harumo::win32
