#pragma once

#include <QtGlobal>

#include "window/key_map.h"

class QKeyEvent;

namespace harumo::qt {

// Tells the repeats of a key held down from the press that began it. The X server repeats a key
// as a release and a press of the same moment; Qt marks such a pair as a repeat only when it has
// the press in hand while it looks at the release, and misses the first pair that reaches a
// window after the key went down elsewhere: on a question that closed, in another program, or
// while no window was under the pointer.
class KeyRepeats {
public:
    void onRelease(const QKeyEvent& release);
    KeyRepeat repeatOf(const QKeyEvent& press);

private:
    quint32 releasedKey_ = 0;  // the scan code of the last release; 0 after a press
    quint64 releasedAt_ = 0;   // and the X server's time of it
};

}  // namespace harumo::qt
