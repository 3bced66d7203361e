#pragma once

#include <deque>

#include "store/board_history.h"

namespace harumo {

// The earlier texts of two programs' histories of one board (two machines that share the history
// file through a file sync), merged slot by slot against base, the texts of the version both
// started from (the history file as this program last read or wrote it):
// - a text either side added since base stays, so that neither side's earlier texts are lost;
// - one that a side took out since base (forgotten, brought back into its slot, or gone past the
//   bounds there) stays out;
// - ours keep their order, and each of theirs joins after the text it follows in theirs, so that
//   texts new on both sides end with ours, the newest.
// The result may hold more than the bounds allow: BoardHistory::restore then lets the oldest go.
std::deque<BoardHistory::Earlier> mergeEarlierTexts(const std::deque<BoardHistory::Earlier>& base,
                                                    const std::deque<BoardHistory::Earlier>& ours,
                                                    const std::deque<BoardHistory::Earlier>& theirs);

// Ours with theirs' earlier texts merged in. The Undo and Redo steps stay ours: each program
// takes back its own changes, and what a step of theirs took out of a slot is among theirs'
// earlier texts anyway.
BoardHistory mergeHistories(const std::deque<BoardHistory::Earlier>& base,
                            const BoardHistory& ours, const BoardHistory& theirs);

}  // namespace harumo
