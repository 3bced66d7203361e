#pragma once

namespace harumo {

enum class CloseOrigin {
    User,        // the close box: someone is there to answer
    Signal,      // SIGTERM, SIGINT, SIGHUP
    SessionEnd,  // log-off or shutdown
};

// A close asked for while a copy or paste waits for the clipboard's owner runs once that handler
// is over, so that the paste is in the slots it saves. The toolkit runs it as it runs any close,
// with the origin it came with.
class DeferredCloseRole {
public:
    virtual void runDeferredClose(CloseOrigin origin) = 0;

protected:
    ~DeferredCloseRole() = default;
};

}  // namespace harumo
