#pragma once

#include <windows.h>

#include <filesystem>
#include <string>

#include "store/win32_handle.h"
#include "window/instance_claim.h"
#include "window/main_window.h"

namespace harumo::win32 {

// How a later start finds the window of the program running on its slot file and asks it to come
// to the front: a window of harumo's class bearing the property, sent the message.
struct LaterStarts {
    std::wstring property;  // named after the slot file; empty: no later start looks for it
    UINT showRequest = 0;   // the registered message; its answer is showRequestAnswer()
};

// What the window answers to the show request.
LRESULT showRequestAnswer(ShowOutcome outcome);

// One program per slot file. The first start creates a mutex of the session named after the
// slot file and holds it for the whole run; a later start finds it there and asks the first
// one's window to come to the front. The system closes the handles of a program that died, and
// with the last one the mutex goes, so a crash never blocks a start. While the program closes,
// it holds an event named beside the mutex, so that a later start waits for the end.
class SingleInstance final : public ClosingNotice {
public:
    explicit SingleInstance(const std::filesystem::path& slotFile);

    // Decides before the slot file is read; may wait a few seconds for a program that is starting
    // on the same file, and as long as one that is ending takes.
    ClaimOutcome claim();
    // For the window of the first start.
    LaterStarts laterStarts() const;
    // Tells the user, in a message box, that the program running on the slot file does not
    // answer.
    void tellNoAnswer() const;
    // Tells the user, in one line, why this start ends without opening the slots.
    void tellRefused(const std::string& reason) const;

    void closingBegun() override;
    void closingCalledOff() override;

private:
    std::filesystem::path slotFile_;
    std::wstring name_;
    KernelHandle mutex_;
    KernelHandle closing_;
};

}  // namespace harumo::win32
