#pragma once

#include <optional>

#include "window/window_ui.h"

namespace harumo {

enum class CloseOrigin {
    User,        // the close box: someone is there to answer
    Signal,      // SIGTERM, SIGINT, SIGHUP
    SessionEnd,  // log-off or shutdown
};

// The toolkit's side of a close asked for while a copy or paste waits for the clipboard's owner.
class DeferredCloseRole {
public:
    // A close that can wait runs once that handler is over, so that the paste is in the slots it
    // saves. The toolkit runs it as it runs any close, with the origin it came with.
    virtual void runDeferredClose(CloseOrigin origin) = 0;
    // The program ends as soon as the close returns (Windows ends a session then): the read
    // under way is waited for here, within its own bound, so that the close can save the paste.
    // Nothing where the toolkit cannot reach that read from here.
    virtual std::optional<ClipboardRead> finishClipboardReadNow() = 0;

protected:
    ~DeferredCloseRole() = default;
};

}  // namespace harumo
