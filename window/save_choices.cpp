#include "window/save_choices.h"

namespace harumo {

std::vector<SaveFailureChoice> offeredSaveChoices(SaveRetry retry) {
    switch (retry) {
        case SaveRetry::TryAgain:
            return {SaveFailureChoice::TryAgain, SaveFailureChoice::SaveElsewhere,
                    SaveFailureChoice::QuitWithoutSaving, SaveFailureChoice::KeepRunning};
        case SaveRetry::SaveElsewhere:
            break;
    }
    return {SaveFailureChoice::SaveElsewhere, SaveFailureChoice::QuitWithoutSaving,
            SaveFailureChoice::KeepRunning};
}

}  // namespace harumo
