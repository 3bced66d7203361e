// The save of a board of twenty short slots with a full history (every slot's earlier texts and
// all the steps Undo keeps), against the same board saved without a history: the slot file alone,
// as the program saved before it kept one, and the same two files with an empty history. All on
// the same disk, in interleaved rounds; the median of each and the ratios. The goal: within 1.2
// times. The second file's own flush to disk is most of what it costs where a flush is quick.
// Run: build/<dir>/bench/save/history_save_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "store/board_save.h"
#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int ROUNDS = 41;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string shortText(int n) {
    return "snippet " + std::to_string(n) + ": the quick brown fox jumps over the lazy dog";
}

// Pastes until every slot keeps its full count of earlier texts and Undo all its steps.
void fill(SlotBoard& board, BoardHistory& history) {
    int text = 0;
    while (history.undoSteps().size() < HISTORY_STEPS ||
           history.earlier().size() < EARLIER_TEXTS_PER_SLOT * SLOT_COUNT) {
        const SlotIndex n = text % SLOT_COUNT;
        const SlotContent before = contentOf(board, n);
        board.setText(n, shortText(text++));
        history.record(ChangeKind::Paste, n, before, contentOf(board, n));
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int run() {
    testing::TempFolder folder;
    SlotBoard board;
    BoardHistory history;
    fill(board, history);
    SlotFile file{folder / "date.ini"};
    HistoryFile historyFile{folder / "date.history.ini"};
    std::vector<double> plain;
    std::vector<double> emptyHistory;
    std::vector<double> withHistory;
    const BoardHistory none;
    for (int round = 0; round < ROUNDS; ++round) {
        Clock::time_point start = Clock::now();
        if (!file.saveSlots(board).ok()) {
            std::fputs("the save failed\n", stderr);
            return 1;
        }
        plain.push_back(msSince(start));
        start = Clock::now();
        if (!saveBoardAndHistory(file, board, std::nullopt, historyFile, none).ok()) {
            std::fputs("the save with an empty history failed\n", stderr);
            return 1;
        }
        emptyHistory.push_back(msSince(start));
        start = Clock::now();
        if (!saveBoardAndHistory(file, board, std::nullopt, historyFile, history).ok()) {
            std::fputs("the save with the history failed\n", stderr);
            return 1;
        }
        withHistory.push_back(msSince(start));
    }
    const double base = median(plain);
    const double empty = median(emptyHistory);
    const double full = median(withHistory);
    std::printf("board of %d short slots; history of %zu steps and %zu earlier texts\n", SLOT_COUNT,
                history.undoSteps().size(), history.earlier().size());
    std::printf("save without a history (baseline): %8.3f ms (median of %d)\n", base, ROUNDS);
    std::printf("save with an empty history:        %8.3f ms (%.2f x)\n", empty, empty / base);
    std::printf(
        "save with the full history:        %8.3f ms (%.2f x the baseline, %.2f x the save "
        "with an empty history; goal 1.2)\n",
        full, full / base, full / empty);
    return 0;
}

}  // namespace
}  // namespace harumo

int main() {
    return harumo::run();
}
