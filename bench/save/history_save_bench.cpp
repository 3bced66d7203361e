// The save of a board of twenty short slots with a full history (every slot's earlier texts and
// all the steps Undo keeps), against the same save without a history: the slot file alone, as the
// program saved before it kept one. Each round makes one more paste, so that the board and the
// history both change, and then saves three ways, in orders that turn from round to round:
//   - without a history (the baseline);
//   - with the history, just changed: both files are written, side by side;
//   - with the history again, unchanged since: what the close writes after the save in the
//     background has written the last change, or a save after the window moved.
// All on the same disk; the median of each and the ratios. The goal: within 1.2 times. A changed
// history costs its file's own flush to disk, which is most of what it costs where a flush is
// quick; an unchanged one is not written again.
// Run: build/<dir>/bench/save/history_save_bench
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "store/board_save.h"
#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int ROUNDS = 81;

std::string shortText(int n) {
    return "snippet " + std::to_string(n) + ": the quick brown fox jumps over the lazy dog";
}

void paste(SlotBoard& board, BoardHistory& history, int text) {
    const SlotIndex n = text % SLOT_COUNT;
    const SlotContent before = contentOf(board, n);
    board.setText(n, shortText(text));
    history.record(ChangeKind::Paste, n, before, contentOf(board, n));
}

// Pastes until every slot keeps its full count of earlier texts and Undo all its steps.
int fill(SlotBoard& board, BoardHistory& history) {
    int text = 0;
    while (history.undoSteps().size() < HISTORY_STEPS ||
           history.earlier().size() < EARLIER_TEXTS_PER_SLOT * SLOT_COUNT) {
        paste(board, history, text++);
    }
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long one save took, in milliseconds; a negative time when it failed.
double timed(const std::function<bool()>& save) {
    const Clock::time_point start = Clock::now();
    const bool ok = save();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return ok ? ms : -1.0;
}

int run() {
    testing::TempFolder folder;
    SlotBoard board;
    BoardHistory history;
    int text = fill(board, history);
    SlotFile file{folder / "date.ini"};
    HistoryFile historyFile{folder / "date.history.ini"};
    enum Way { Plain, Changed, Unchanged };
    const std::array<std::function<bool()>, 3> saves{
        [&] { return file.saveSlots(board).ok(); },
        [&] { return saveBoardAndHistory(file, board, std::nullopt, historyFile, history).ok(); },
        [&] { return saveBoardAndHistory(file, board, std::nullopt, historyFile, history).ok(); },
    };
    // The unchanged save follows the changed one. As often as the unchanged save comes right
    // after the changed one, the baseline does too: the disk may still be busy with the first.
    const std::array<std::array<Way, 3>, 4> orders{{{Changed, Plain, Unchanged},
                                                    {Plain, Changed, Unchanged},
                                                    {Changed, Plain, Unchanged},
                                                    {Changed, Unchanged, Plain}}};
    std::array<std::vector<double>, 3> times;
    for (int round = 0; round < ROUNDS; ++round) {
        paste(board, history, text++);
        for (const Way way : orders[static_cast<std::size_t>(round) % orders.size()]) {
            const double ms = timed(saves[way]);
            if (ms < 0) {
                std::fputs("a save failed\n", stderr);
                return 1;
            }
            times[way].push_back(ms);
        }
    }
    const double base = median(times[Plain]);
    const double changed = median(times[Changed]);
    const double unchanged = median(times[Unchanged]);
    std::printf("board of %d short slots; history of %zu steps and %zu earlier texts\n", SLOT_COUNT,
                history.undoSteps().size(), history.earlier().size());
    std::printf("save without a history (baseline):        %8.3f ms (median of %d)\n", base,
                ROUNDS);
    std::printf("save with the history, just changed:      %8.3f ms (%.2f x the baseline)\n",
                changed, changed / base);
    std::printf(
        "save with the history, unchanged since:   %8.3f ms (%.2f x the baseline; goal 1.2)\n",
        unchanged, unchanged / base);
    return 0;
}

}  // namespace
}  // namespace harumo

int main() {
    return harumo::run();
}
