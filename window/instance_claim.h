#pragma once

#include <chrono>
#include <string>

namespace harumo {

// What a start finds on its slot file (see instance_name.h).
enum class InstanceClaim {
    First,       // no program runs on it: this one does, and hears the later starts
    HandedOver,  // one runs on it and has brought its window to the front: this start ends
    Unguarded,   // later starts cannot be heard (the reason says why); this one runs all the same
    NoAnswer,    // one runs on it but does not answer: this start must not touch the file
};

// How long a start keeps asking a program that holds its slot file. Long enough for one that is
// still loading a big slot file on a slow machine, or saving it on its way out; a program that
// answers at all answers within milliseconds.
inline constexpr std::chrono::milliseconds CLAIM_WAIT{10000};
inline constexpr std::chrono::milliseconds CLAIM_RETRY_PAUSE{20};

struct ClaimOutcome {
    InstanceClaim claim;
    std::string reason;  // for Unguarded and NoAnswer
};

}  // namespace harumo
