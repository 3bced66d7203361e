#include "store/history_merge.h"

#include <algorithm>
#include <cstddef>

namespace harumo {

namespace {

using Texts = std::deque<BoardHistory::Earlier>;

bool holds(const Texts& texts, const BoardHistory::Earlier& text) {
    return std::ranges::find(texts, text) != texts.end();
}

}  // namespace

Texts mergeEarlierTexts(const Texts& ours, const Texts& theirs) {
    Texts merged;
    for (const BoardHistory::Earlier& text : ours) {
        if (!holds(merged, text)) {
            merged.push_back(text);
        }
    }
    // Where the next of theirs goes: after the last of theirs that is in place already.
    std::size_t at = 0;
    for (const BoardHistory::Earlier& text : theirs) {
        if (const auto found = std::ranges::find(merged, text); found != merged.end()) {
            at = static_cast<std::size_t>(found - merged.begin()) + 1;
        } else {
            merged.insert(merged.begin() + static_cast<std::ptrdiff_t>(at), text);
            ++at;
        }
    }
    return merged;
}

BoardHistory mergeHistories(const BoardHistory& ours, const BoardHistory& theirs) {
    BoardHistory merged;
    merged.restore(ours.undoSteps(), ours.redoSteps(),
                   mergeEarlierTexts(ours.earlier(), theirs.earlier()));
    return merged;
}

bool keepsMoreThan(const BoardHistory& merged, const BoardHistory& theirs) {
    return std::ranges::any_of(merged.earlier(), [&theirs](const BoardHistory::Earlier& text) {
        return !holds(theirs.earlier(), text);
    });
}

}  // namespace harumo
