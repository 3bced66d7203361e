#pragma once

#include <chrono>
#include <string>

namespace harumo {

// What a start finds on its slot file (see instance_name.h).
enum class InstanceClaim {
    First,       // no program runs on it: this one does, and hears the later starts
    HandedOver,  // one runs on it and has brought its window to the front: this start ends
    Refused,     // one program per slot file cannot be made sure of (the reason says why): this
                 // start ends rather than run beside another that would overwrite its slots
    NoAnswer,    // one runs on it but does not answer: this start must not touch the file
};

// How long a start keeps asking a program that holds its slot file. Long enough for one that is
// still loading a big slot file on a slow machine; a program that answers at all answers within
// milliseconds. One that says it is closing is waited for as long as it keeps saying so.
inline constexpr std::chrono::milliseconds CLAIM_WAIT{10000};
inline constexpr std::chrono::milliseconds CLAIM_RETRY_PAUSE{20};
// How often a start that waits for an answer looks again whether the holder is closing.
inline constexpr std::chrono::milliseconds CLAIM_ANSWER_SLICE{200};

struct ClaimOutcome {
    InstanceClaim claim;
    std::string reason;  // for Refused and NoAnswer
};

// What a start heard from the program that holds its slot file.
enum class HolderAnswer {
    Shown,     // its window is in front
    Closing,   // it is ending (it said so, or went away while asked)
    NotThere,  // nobody listens: not yet, or no longer
    Silent,    // no answer yet: busy, or hung
    Stranger,  // the name is held by another user's program, which must not be asked
};

enum class ClaimStep {
    HandOver,  // this start ends: the holder shows its window
    AskAgain,  // try to take the slot file again, and ask again
    GiveUp,    // the holder does not answer
    Refuse,    // nobody may be asked, and nothing can keep the two apart
};

// The one policy of both builds for a start that finds its slot file taken: a holder that is
// busy or not yet listening is asked again until CLAIM_WAIT has passed without a word; a
// holder that says it is closing restarts that wait each time it says so.
class ClaimPatience {
public:
    using Clock = std::chrono::steady_clock;
    explicit ClaimPatience(Clock::time_point now) : deadline_{now + CLAIM_WAIT} {}
    ClaimStep after(HolderAnswer answer, Clock::time_point now);

private:
    Clock::time_point deadline_;
};

// Told by the window when a close begins and when the user calls it off. The close may take a
// while (a big board is saved), during which the program cannot answer: a later start that
// finds it silent then waits for the end instead of giving up.
class ClosingNotice {
public:
    virtual void closingBegun() = 0;
    virtual void closingCalledOff() = 0;

protected:
    ~ClosingNotice() = default;
};

}  // namespace harumo
