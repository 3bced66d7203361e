// Another program writes a slot file of 200 MB (ten slots of 20 MB) while the window runs: what
// the window's thread waits for while the change is read and merged beside it, against the same
// read and merge on that thread.
//
// The window's thread is played by a loop that clicks a lock button about every millisecond, as
// an event loop would deliver clicks, for as long as the read runs; its longest gap between two
// clicks is the longest the window could not answer.
// Run: build/<dir>/bench/save/outside_read_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/window/fake_window_ui.h"
#include "window/main_window.h"
#include "window/outside_read.h"

namespace harumo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t SLOT_BYTES = 20u << 20;
constexpr SlotIndex CHANGED_SLOTS = 10;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The file another program wrote: lines of prose with a little Japanese in the first slots.
void writeOutsideFile(const std::filesystem::path& path, char mark) {
    const std::string line = std::string{mark} +
                             " \xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 the quick brown fox jumps "
                             "over the lazy dog, 0123456789@[CRLF]";
    std::string value;
    while (value.size() + line.size() <= SLOT_BYTES) {
        value += line;
    }
    std::string file = "[DATA]\r\n";
    for (SlotIndex n = 0; n < CHANGED_SLOTS; ++n) {
        file += "K" + std::to_string(n) + "=C" + value + "\r\n";
    }
    testing::writeBytes(path, file);
}

struct Run {
    double readMs = 0;        // from the file's stillness to the merge shown in the window
    double longestGapMs = 0;  // between two clicks handled by the window's thread
    int clicks = 0;
};

Run outsideRead(MainWindow& window, testing::FakeWindowUi& ui) {
    Run run;
    const int before = ui.readsFinished;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    window.onSlotFileTouched();
    window.onSlotFileStill();
    while (ui.readsFinished == before) {
        const Clock::time_point click = Clock::now();
        run.longestGapMs = std::max(
            run.longestGapMs, std::chrono::duration<double, std::milli>(click - last).count());
        window.onLockClick(CHANGED_SLOTS + run.clicks % (SLOT_COUNT - CHANGED_SLOTS));
        ui.calls.clear();
        ++run.clicks;
        last = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    const Clock::time_point finished = Clock::now();
    run.longestGapMs = std::max(run.longestGapMs,
                                std::chrono::duration<double, std::milli>(finished - last).count());
    window.onOutsideReadFinished();  // the merge shown: on the window's thread
    run.longestGapMs = std::max(run.longestGapMs, msSince(finished));
    run.readMs = msSince(start);
    return run;
}

int run() {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "date.ini";
    testing::writeBytes(path, "[DATA]\r\n");

    // The baseline: the same read and merge on the window's thread.
    writeOutsideFile(path, 'a');
    SlotFile same{path};
    SlotBoard board;
    if (!same.loadSlots(board).ok()) {
        std::fputs("the first read failed\n", stderr);
        return 1;
    }
    writeOutsideFile(path, 'b');
    const Clock::time_point syncStart = Clock::now();
    const HistoryFile history{folder / "date.history.ini"};
    OutsideTake taken = OutsideRead::readNow(same, history, board, BoardHistory{});
    if (!taken.read) {
        std::fputs("the change on the window's thread was not seen\n", stderr);
        return 1;
    }
    same.takeIn(std::move(taken.read->version));
    const double syncMs = msSince(syncStart);
    if (!taken.merge || taken.merge->board.text(0).front() != 'b') {
        std::fputs("the read on the window's thread found nothing\n", stderr);
        return 1;
    }

    writeOutsideFile(path, 'c');
    testing::FakeWindowUi ui;
    MainWindow window{ui, ui, SlotFile{path}};
    window.onLoad();
    writeOutsideFile(path, 'd');
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    const Run beside = outsideRead(window, ui);
    if (window.board().text(0).front() != 'd') {
        std::fputs("the change never reached the window\n", stderr);
        return 1;
    }

    std::printf("outside change of %d x %zu MB slots, file %.1f MB\n", CHANGED_SLOTS,
                SLOT_BYTES >> 20, fileBytes / 1e6);
    std::printf("read and merge on the window's thread (baseline): %8.1f ms stall\n", syncMs);
    std::printf("read beside the window:                           %8.1f ms, %d clicks handled\n",
                beside.readMs, beside.clicks);
    std::printf(
        "  longest the window could not answer:            %8.2f ms (%.4f of the "
        "baseline)\n",
        beside.longestGapMs, beside.longestGapMs / syncMs);
    return 0;
}

}  // namespace
}  // namespace harumo

int main() {
    return harumo::run();
}
