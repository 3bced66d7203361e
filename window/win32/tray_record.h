#pragma once

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <string_view>

#include "window/tray_hider.h"
#include "window/window_ui.h"

namespace harumo::win32 {

inline constexpr UINT TRAY_ICON_ID = 1;
// The tray's reports about the icon come to the window as this message of its own, apart from
// the pointer's messages over the window itself.
inline constexpr UINT TRAY_CALLBACK_MESSAGE = WM_APP + 0x10;

// The notification-area record of the run: all zero until the first hide, then kept with its
// last values, so that the delete at close always has a record to name. An icon still up when
// the record goes is taken down with it.
class TrayRecord {
public:
    TrayRecord() = default;
    ~TrayRecord();
    TrayRecord(const TrayRecord&) = delete;
    TrayRecord& operator=(const TrayRecord&) = delete;

    // Puts the icon up, also again after a tray that started anew has forgotten it.
    TrayIcon add(HWND window, HICON icon);
    void remove();  // whether or not an icon is up
    bool added() const { return added_; }
    // The tip of every later add (UTF-8; cut to the record's 63 bytes).
    void setTip(std::string_view tip) { tip_ = tip; }

private:
    void fill(HWND window, HICON icon);

    std::string tip_{TRAY_TIP};
    NOTIFYICONDATAA record_{};
    bool added_ = false;
};

}  // namespace harumo::win32
