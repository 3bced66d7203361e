#pragma once

namespace harumo::win32 {

// Runs until the window posts its quit message; returns the quit message's code.
int runMessageLoop();

// Dispatches what is waiting in this thread's queue, then returns; a quit message stays queued.
void runPendingMessages();

}  // namespace harumo::win32
