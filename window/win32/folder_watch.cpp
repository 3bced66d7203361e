#include "window/win32/folder_watch.h"

#include <array>

namespace harumo::win32 {

FolderWatch::~FolderWatch() {
    stop();
}

void FolderWatch::stop() {
    if (waiter_.joinable()) {
        SetEvent(stopEvent_.get());
        waiter_.join();
    }
    if (change_ != INVALID_HANDLE_VALUE) {
        FindCloseChangeNotification(change_);
        change_ = INVALID_HANDLE_VALUE;
    }
    stopEvent_.reset();
}

void FolderWatch::start(const std::filesystem::path& folder, HWND target, UINT message) {
    stop();
    // A rename over the file is a change of names; a write in place, of size or write time.
    change_ = FindFirstChangeNotificationW(
        folder.c_str(), FALSE,
        FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
    stopEvent_ = KernelHandle{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (change_ == INVALID_HANDLE_VALUE || !stopEvent_) {
        stop();
        return;
    }
    waiter_ = std::thread{[change = change_, stopped = stopEvent_.get(), target, message] {
        const std::array<HANDLE, 2> handles{stopped, change};
        while (WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE,
                                      INFINITE) == WAIT_OBJECT_0 + 1) {
            PostMessageW(target, message, 0, 0);
            if (FindNextChangeNotification(change) == 0) {
                return;
            }
        }
    }};
}

}  // namespace harumo::win32
