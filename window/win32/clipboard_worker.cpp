#include "window/win32/clipboard_worker.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <new>
#include <utility>

#include "window/win32/clipboard.h"

namespace harumo::win32 {

// A worker that is left behind owns everything it touches: the job (shared with the waiting
// side, which may drop its part at any time), its message-only window and the clipboard it has
// open. When the owner at last answers, or never does, nothing of the window's is used: the
// worker closes the clipboard, destroys its window, stores a result that nobody reads and lets
// the job go. If the program ends first, ending the process ends the thread, and the system
// closes the clipboard it held. No more than one worker is ever alive: the flag below refuses a
// new read while one is still inside the clipboard, where a new one could only wait as well.

namespace {

using Outcome = ClipboardRead::Outcome;

std::atomic<bool> workerAlive{false};

struct EventCloser {
    void operator()(HANDLE event) const { CloseHandle(event); }
};

struct ReadJob {
    std::unique_ptr<void, EventCloser> done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    ClipboardRead result{Outcome::Unavailable, {}};
};

ClipboardRead readOnThisThread() {
    // A message-only window of this thread's: OpenClipboard ties the clipboard to it.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return ClipboardRead{Outcome::Unavailable, {}};
    }
    ClipboardRead read{Outcome::OutOfMemory, {}};
    try {
        read = getClipboardText(window);
    } catch (const std::bad_alloc&) {
        read = ClipboardRead{Outcome::OutOfMemory, {}};
    }
    DestroyWindow(window);
    return read;
}

DWORD WINAPI readOnWorker(void* parameter) {
    const std::unique_ptr<std::shared_ptr<ReadJob>> handed{
        static_cast<std::shared_ptr<ReadJob>*>(parameter)};
    const std::shared_ptr<ReadJob> job = std::move(*handed);
    job->result = readOnThisThread();
    workerAlive = false;
    SetEvent(job->done.get());
    return 0;
}

bool isUserInput(const MSG& message) {
    const UINT m = message.message;
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
        return true;
    }
    if (m == WM_MOUSEMOVE) {
        // A plain move only rewrites the title's hint; a move with a button held is a gesture.
        return (message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0;
    }
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
        return true;
    }
    return (m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK) ||
           (m >= WM_NCXBUTTONDOWN && m <= WM_NCXBUTTONDBLCLK);
}

// Waits for done, painting and answering the system meanwhile; false when limit passes first.
bool waitAnswering(HANDLE done, std::chrono::milliseconds limit) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(limit.count());
    bool quitting = false;
    int quitCode = 0;
    bool arrived = false;
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            break;
        }
        const auto left = static_cast<DWORD>(deadline - now);
        const DWORD woke = quitting ? WaitForSingleObject(done, left)
                                    : MsgWaitForMultipleObjects(1, &done, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) {
            arrived = true;
            break;
        }
        if (woke != WAIT_OBJECT_0 + 1 || quitting) {
            break;  // the time is up, or the wait itself failed
        }
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != 0) {
            if (message.message == WM_QUIT) {
                // Kept for the loop that ends the program, once this wait is over.
                quitting = true;
                quitCode = static_cast<int>(message.wParam);
                break;
            }
            if (isUserInput(message)) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quitting) {
        PostQuitMessage(quitCode);
    }
    return arrived;
}

}  // namespace

ClipboardRead readClipboardWithin(std::chrono::milliseconds limit) {
    if (workerAlive.exchange(true)) {
        return ClipboardRead{Outcome::Unavailable, {}};
    }
    auto job = std::make_shared<ReadJob>();
    auto handed = std::make_unique<std::shared_ptr<ReadJob>>(job);
    const HANDLE thread =
        job->done ? CreateThread(nullptr, 0, readOnWorker, handed.get(), 0, nullptr) : nullptr;
    if (thread == nullptr) {
        workerAlive = false;
        return ClipboardRead{Outcome::Unavailable, {}};
    }
    static_cast<void>(handed.release());  // the worker's now
    CloseHandle(thread);                  // it ends by itself
    if (!waitAnswering(job->done.get(), limit)) {
        return ClipboardRead{Outcome::TimedOut, {}};
    }
    return std::move(job->result);
}

}  // namespace harumo::win32
