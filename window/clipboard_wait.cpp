#include "window/clipboard_wait.h"

#include <utility>

namespace harumo {

namespace {

int urgencyOf(CloseOrigin origin) {
    switch (origin) {
        case CloseOrigin::User:
            return 0;
        case CloseOrigin::Signal:
            return 1;
        case CloseOrigin::SessionEnd:
            return 2;
    }
    return 2;
}

}  // namespace

WaitHandling handlingDuringClipboardWait(WaitInput input) {
    switch (input) {
        case WaitInput::PointerPress:
        case WaitInput::PointerDrag:
        case WaitInput::Wheel:
        case WaitInput::Key:
            return WaitHandling::Drop;
        case WaitInput::Paint:
        case WaitInput::PointerMove:
        case WaitInput::FrameGesture:
        case WaitInput::CloseRequest:
        case WaitInput::ProgramRequest:
            return WaitHandling::Serve;
    }
    return WaitHandling::Serve;
}

void ClipboardWait::holdClose(CloseOrigin origin) {
    if (!held_ || urgencyOf(origin) > urgencyOf(*held_)) {
        held_ = origin;
    }
}

std::optional<CloseOrigin> ClipboardWait::end() {
    waiting_ = false;
    return std::exchange(held_, std::nullopt);
}

}  // namespace harumo
