#include "window/instance_claim.h"

namespace harumo {

ClaimStep ClaimPatience::after(HolderAnswer answer, Clock::time_point now) {
    switch (answer) {
        case HolderAnswer::Shown:
            return ClaimStep::HandOver;
        case HolderAnswer::Stranger:
            return ClaimStep::Refuse;
        case HolderAnswer::Closing:
            deadline_ = now + CLAIM_WAIT;
            return ClaimStep::AskAgain;
        case HolderAnswer::NotThere:
        case HolderAnswer::Silent:
            break;
    }
    return now < deadline_ ? ClaimStep::AskAgain : ClaimStep::GiveUp;
}

}  // namespace harumo
