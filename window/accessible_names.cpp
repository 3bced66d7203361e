#include "window/accessible_names.h"

#include "store/fill_in.h"

namespace harumo {

namespace {

const std::string& lockPhrase(LockState state, const NamePhrases& phrases) {
    switch (state) {
        case LockState::LockedRed:
            return phrases.lockRed;
        case LockState::LockedGreen:
            return phrases.lockGreen;
        case LockState::Unlocked:
            break;
    }
    return phrases.lockGrey;
}

}  // namespace

RowNames rowNames(SlotIndex n, std::string_view label, LockState state,
                  const NamePhrases& phrases) {
    const std::string number = std::to_string(n + 1);
    return RowNames{
        fillIn(phrases.row, {number}),
        fillIn(lockPhrase(state, phrases), {number}),
        fillIn(label.empty() ? phrases.copyEmpty : phrases.copy, {number, label}),
        fillIn(phrases.paste, {number}),
    };
}

}  // namespace harumo
