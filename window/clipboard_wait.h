#pragma once

#include <optional>

#include "window/close_origin.h"

namespace harumo {

// What reaches the window while a copy or paste waits for the clipboard's owner, as each toolkit
// sorts its events.
enum class WaitInput {
    Paint,         // painting, and what the system asks of the window (timers, posted work)
    PointerMove,   // a move with no button held: it only rewrites the title's hint
    PointerPress,  // a button pressed, released or double-clicked over the window's controls
    PointerDrag,   // a move with a button held
    Wheel,
    Key,
    FrameGesture,   // a press on the window's frame: its title bar or its close box
    CloseRequest,   // the close box, a signal, the end of the session
    ProgramRequest  // a later start asking for the window, a background save's end
};

enum class WaitHandling {
    Serve,  // handled as at any time
    Drop,   // never handled: it could start a second copy or paste inside the first
};

// The window keeps painting and answering while it waits, and what the user does to its
// controls is dropped. A close is served, and the window holds it until the wait is over
// (ClipboardWait).
WaitHandling handlingDuringClipboardWait(WaitInput input);

// Whether a copy or paste is waiting, and the close that arrived meanwhile.
class ClipboardWait {
public:
    void begin() { waiting_ = true; }
    bool waiting() const { return waiting_; }
    // Of several, the one that can wait least is kept: a signal after the close box means that
    // nobody may be there to answer a question any more.
    void holdClose(CloseOrigin origin);
    bool closeHeld() const { return held_.has_value(); }
    // The wait is over: the close to run now, if one came.
    std::optional<CloseOrigin> end();

private:
    bool waiting_ = false;
    std::optional<CloseOrigin> held_;
};

}  // namespace harumo
