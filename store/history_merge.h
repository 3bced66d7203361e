#pragma once

#include <deque>

#include "store/board_history.h"

namespace harumo {

// The earlier texts of two programs' histories of one board (two machines that share the history
// file through a file sync), slot by slot: every text of either side, each once, so that nothing
// is lost. A text missing on the other side may be one it never saw (a sync that let the last
// writer win), so no side takes a text away; a text forgotten on one machine is forgotten on the
// other only once that one forgets it too. Ours keep their order, and each of theirs joins after
// the text it follows in theirs, so that texts new on both sides end with ours, the newest.
// The result may hold more than the bounds allow: BoardHistory::restore then lets the oldest go.
std::deque<BoardHistory::Earlier> mergeEarlierTexts(
    const std::deque<BoardHistory::Earlier>& ours, const std::deque<BoardHistory::Earlier>& theirs);

// Ours with theirs' earlier texts merged in. The Undo and Redo steps stay ours: each program
// takes back its own changes, and what a step of theirs took out of a slot is among theirs'
// earlier texts anyway.
BoardHistory mergeHistories(const BoardHistory& ours, const BoardHistory& theirs);

// Whether merged keeps an earlier text that theirs lacks, in any order: only then has the file
// that theirs came from anything to gain from a save.
bool keepsMoreThan(const BoardHistory& merged, const BoardHistory& theirs);

}  // namespace harumo
