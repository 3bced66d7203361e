#pragma once

#include <chrono>
#include <optional>

#include "store/result.h"
#include "store/slot_board.h"
#include "window/window_ui.h"

namespace harumo::win32 {

// The clipboard, used on a thread of its own with a message-only window of its own, while this
// thread goes on painting the window. Another program can keep that thread waiting for as long
// as it hangs, so the wait is cut at limit and the worker is left behind (see the .cpp for why
// that is safe). User input that arrives during the wait is dropped, so that no click starts a
// second copy or paste inside the first. While a worker that was left behind is still inside
// the clipboard, another copy or paste fails at once.

// A read waits on the owner when it renders its text only when asked; given up, it reports
// TimedOut, and while a worker is left behind, Unavailable.
ClipboardRead readClipboardWithin(std::chrono::milliseconds limit);

// A copy, as putClipboardText, waits on the previous owner while emptying the clipboard tells
// it to let go. Given up, it reports a failure; its worker still puts the text there once that
// owner answers, as nothing newer can reach the clipboard while the worker holds it open.
Result putClipboardTextWithin(SlotBoard::SharedText text, std::chrono::milliseconds limit);

// The read that waits on this thread, for a handler dispatched meanwhile that must end the
// program before that read returns (the end of the session): waited for here, within its own
// limit. Nothing when no read waits.
std::optional<ClipboardRead> finishReadNow();

}  // namespace harumo::win32
