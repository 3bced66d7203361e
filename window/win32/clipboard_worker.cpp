#include "window/win32/clipboard_worker.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "window/clipboard_wait.h"
#include "window/win32/clipboard.h"
#include "window/win32/system_failure.h"

namespace harumo::win32 {

// A worker that is left behind owns everything it touches: the job (shared with the waiting
// side, which may drop its part at any time), what the job needs and stores, its message-only
// window and the clipboard it has open. When the other program at last answers, or never does,
// nothing of the window's is used: the worker finishes the job, closes the clipboard, destroys its
// window, stores a result that nobody reads and lets the job go. If the program ends first,
// ending the process ends the thread, and the system closes the clipboard it held. No more than
// one worker is ever alive: the flag below refuses new work while one is still inside the
// clipboard, where a new one could only wait as well.

namespace {

using Outcome = ClipboardRead::Outcome;

std::atomic<bool> workerAlive{false};

struct EventCloser {
    void operator()(HANDLE event) const { CloseHandle(event); }
};

// Runs on the worker with the worker's window; stores its result in what it holds itself.
using Work = std::function<void(HWND window)>;

struct Job {
    explicit Job(Work task) : work{std::move(task)} {}
    Work work;
    std::unique_ptr<void, EventCloser> done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    bool worked = false;  // false: the worker had no window to work with
};

enum class Finish { Worked, Busy, NoWorker, TimedOut };

void workOnThisThread(Job& job) {
    // A message-only window of this thread's: OpenClipboard ties the clipboard to it, and
    // EmptyClipboard makes it the owner of what a copy puts there. That text outlives the
    // window: only formats that an owner promised to render when asked go with it.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) {
        return;
    }
    job.work(window);
    job.worked = true;
    DestroyWindow(window);
}

DWORD WINAPI workOnWorker(void* parameter) {
    const std::unique_ptr<std::shared_ptr<Job>> handed{
        static_cast<std::shared_ptr<Job>*>(parameter)};
    const std::shared_ptr<Job> job = std::move(*handed);
    workOnThisThread(*job);
    workerAlive = false;
    SetEvent(job->done.get());
    return 0;
}

WaitInput waitInputOf(const MSG& message) {
    const UINT m = message.message;
    if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
        return WaitInput::Key;
    }
    if (m == WM_MOUSEMOVE) {
        return (message.wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0
                   ? WaitInput::PointerDrag
                   : WaitInput::PointerMove;
    }
    if (m == WM_MOUSEWHEEL || m == WM_MOUSEHWHEEL) {
        return WaitInput::Wheel;
    }
    if (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) {
        return WaitInput::PointerPress;
    }
    if ((m >= WM_NCLBUTTONDOWN && m <= WM_NCMBUTTONDBLCLK) ||
        (m >= WM_NCXBUTTONDOWN && m <= WM_NCXBUTTONDBLCLK)) {
        return WaitInput::FrameGesture;
    }
    return m == WM_CLOSE ? WaitInput::CloseRequest : WaitInput::Paint;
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
            if (handlingDuringClipboardWait(waitInputOf(message)) == WaitHandling::Drop) {
                continue;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (quitting) {
        PostQuitMessage(quitCode);
    }
    // A drag of the title bar or a press on the close box runs the system's own loop, which may
    // outlast the limit while the answer came in time.
    return arrived || WaitForSingleObject(done, 0) == WAIT_OBJECT_0;
}

// The read that waits on this thread, further down the stack than whatever is dispatched
// meanwhile: a close that cannot wait for it to return takes its text from here.
struct ReadUnderWay {
    std::shared_ptr<Job> job;
    std::shared_ptr<ClipboardRead> read;
    ULONGLONG deadline;
};
std::optional<ReadUnderWay> readUnderWay;

Finish workWithin(const std::shared_ptr<Job>& job, std::chrono::milliseconds limit) {
    // Made before the flag is taken, so that no failure here leaves it taken.
    auto handed = std::make_unique<std::shared_ptr<Job>>(job);
    if (!job->done) {
        return Finish::NoWorker;
    }
    if (workerAlive.exchange(true)) {
        return Finish::Busy;
    }
    const HANDLE thread = CreateThread(nullptr, 0, workOnWorker, handed.get(), 0, nullptr);
    if (thread == nullptr) {
        workerAlive = false;
        return Finish::NoWorker;
    }
    static_cast<void>(handed.release());  // the worker's now
    CloseHandle(thread);                  // it ends by itself
    if (!waitAnswering(job->done.get(), limit)) {
        return Finish::TimedOut;
    }
    return job->worked ? Finish::Worked : Finish::NoWorker;
}

}  // namespace

ClipboardRead readClipboardWithin(std::chrono::milliseconds limit) {
    // What the read says when it runs out of memory, which it cannot make once it has.
    auto read = std::make_shared<ClipboardRead>(ClipboardRead{Outcome::OutOfMemory, {}});
    const ClipboardDeadline openBy = std::chrono::steady_clock::now() + limit;
    auto job = std::make_shared<Job>([read, openBy](HWND window) {
        try {
            *read = getClipboardText(window, openBy);
        } catch (const std::bad_alloc&) {
            // *read still says OutOfMemory, as it did from the start.
        }
    });
    readUnderWay =
        ReadUnderWay{job, read, GetTickCount64() + static_cast<ULONGLONG>(limit.count())};
    const Finish finish = workWithin(job, limit);
    readUnderWay.reset();
    switch (finish) {
        case Finish::Worked:
            return std::move(*read);
        case Finish::TimedOut:
            return ClipboardRead{Outcome::TimedOut, {}};
        case Finish::Busy:
        case Finish::NoWorker:
            break;
    }
    return ClipboardRead{Outcome::Unavailable, {}};
}

Result putClipboardTextWithin(SlotBoard::SharedText text, std::chrono::milliseconds limit) {
    // Made here, as for the read.
    auto put = std::make_shared<Result>(Result::failure("no memory for the clipboard's text"));
    const ClipboardDeadline openBy = std::chrono::steady_clock::now() + limit;
    const Finish finish =
        workWithin(std::make_shared<Job>([text = std::move(text), put, openBy](HWND window) {
                       try {
                           *put = putClipboardText(window, *text, openBy);
                       } catch (const std::bad_alloc&) {
                           // *put still says there was no memory, as it did from the start.
                       }
                   }),
                   limit);
    switch (finish) {
        case Finish::Worked:
            return std::move(*put);
        case Finish::TimedOut:
            return Result::failure("the clipboard's previous owner does not answer");
        case Finish::Busy:
            return Result::failure("a copy or paste that was given up still holds the clipboard");
        case Finish::NoWorker:
            break;
    }
    return systemFailure("no thread could be started for the clipboard");
}

std::optional<ClipboardRead> finishReadNow() {
    if (!readUnderWay || !readUnderWay->job->done) {
        return std::nullopt;
    }
    const ULONGLONG now = GetTickCount64();
    const ULONGLONG deadline = readUnderWay->deadline;
    const auto left = static_cast<DWORD>(deadline > now ? deadline - now : 0);
    if (WaitForSingleObject(readUnderWay->job->done.get(), left) != WAIT_OBJECT_0) {
        return ClipboardRead{Outcome::TimedOut, {}};
    }
    if (!readUnderWay->job->worked) {
        return ClipboardRead{Outcome::Unavailable, {}};
    }
    // Taken from the read's own caller, which the close has ended by the time it returns.
    return std::move(*readUnderWay->read);
}

}  // namespace harumo::win32
