// The save of a board of twenty short slots with a full history (every slot's earlier texts and
// all the steps Undo keeps), against the same save without a history: the slot file alone, as the
// program saved before it kept one. Each round makes one more paste, so that the board and the
// history both change, and then saves three ways, in orders that turn from round to round:
//   - without a history (the baseline);
//   - with the history, just changed: both files are written, side by side;
//   - with the history again, unchanged since: what the close writes after the save in the
//     background has written the last change, or a save after the window moved.
// All on the same disk; the median of each with its middle half, and the ratio to the baseline
// of the same round, whose median and middle half say more than medians alone on a disk that
// other programs keep busy. The goal: within 1.2 times. A changed history costs its file's own
// flush to disk, and its rename the release of the file it replaces, which together are most of
// what it costs where a flush is quick; an unchanged one is not written again.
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
constexpr int ROUNDS = 121;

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

// The median and the quartiles around it.
struct Spread {
    double low;
    double median;
    double high;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t last = values.size() - 1;
    return {values[last / 4], values[last / 2], values[last * 3 / 4]};
}

std::vector<double> ratiosTo(const std::vector<double>& times, const std::vector<double>& base) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < times.size(); ++round)
        ratios.push_back(times[round] / base[round]);
    return ratios;
}

void report(const char* what, const std::vector<double>& times, const std::vector<double>& base) {
    const Spread ms = spreadOf(times);
    const Spread ratio = spreadOf(ratiosTo(times, base));
    std::printf("%-40s %7.3f ms [%.3f-%.3f]", what, ms.median, ms.low, ms.high);
    if (&times != &base)
        std::printf("  %.2f x the baseline [%.2f-%.2f]", ratio.median, ratio.low, ratio.high);
    std::printf("\n");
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
    std::printf("board of %d short slots; history of %zu steps and %zu earlier texts; %d rounds\n",
                SLOT_COUNT, history.undoSteps().size(), history.earlier().size(), ROUNDS);
    std::printf(
        "median [middle half] of each save, and of its ratio to the same round's baseline\n");
    report("save without a history (baseline):", times[Plain], times[Plain]);
    report("save with the history, just changed:", times[Changed], times[Plain]);
    report("save with the history, unchanged since:", times[Unchanged], times[Plain]);
    std::printf("goal: within 1.2 x the baseline\n");
    return 0;
}

}  // namespace
}  // namespace harumo

int main() {
    return harumo::run();
}
