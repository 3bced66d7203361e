#pragma once

#include <windows.h>

#include <filesystem>
#include <thread>

#include "store/win32_handle.h"

namespace harumo::win32 {

// Posts a message to a window whenever a file in a folder is made, removed, renamed or written:
// a change notification of the folder, waited for on a thread of its own.
class FolderWatch {
public:
    FolderWatch() = default;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();  // stops the thread

    // Watching a folder that cannot be watched (gone, a share that tells nothing) does nothing.
    void start(const std::filesystem::path& folder, HWND target, UINT message);

private:
    void stop();

    KernelHandle stopEvent_;
    HANDLE change_ = INVALID_HANDLE_VALUE;  // closed by its own function, not CloseHandle
    std::thread waiter_;
};

}  // namespace harumo::win32
