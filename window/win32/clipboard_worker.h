#pragma once

#include <chrono>

#include "window/window_ui.h"

namespace harumo::win32 {

// The clipboard's text, read on a thread of its own with a message-only window of its own, while
// this thread goes on painting the window. Reading can wait on the clipboard's owner for as long
// as that program hangs (a format it renders only when asked), so the wait is cut at limit: the
// read then reports TimedOut and the worker is left behind (see the .cpp for why that is safe).
// User input that arrives during the wait is dropped, so that no click starts a second paste
// inside the first. While a worker that was left behind is still inside the clipboard, another
// read reports Unavailable at once.
ClipboardRead readClipboardWithin(std::chrono::milliseconds limit);

}  // namespace harumo::win32
