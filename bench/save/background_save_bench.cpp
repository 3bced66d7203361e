// A save in the background of a board of twenty 5 MB slots, as the window runs it: what the
// window's thread waits for meanwhile, against the same save run on that thread, and how much
// memory the save takes beyond the board, against the size of the file it writes.
//
// The window's thread is played by a loop that clicks a lock button about every millisecond, as
// an event loop would deliver clicks, for as long as the save runs; its longest gap between two
// clicks is the longest the window could not answer. Linux only (peak memory from /proc).
// Run: build/<dir>/bench/save/background_save_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/window/fake_window_ui.h"
#include "window/main_window.h"

namespace harumo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t SLOT_BYTES = 5u << 20;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Lines of prose with a little Japanese, as a real slot holds.
std::string slotText(SlotIndex n) {
    const std::string line = "slot " + std::to_string(n) +
                             " \xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 the quick brown fox jumps "
                             "over the lazy dog, 0123456789\r\n";
    std::string text;
    text.reserve(SLOT_BYTES);
    while (text.size() + line.size() <= SLOT_BYTES) {
        text += line;
    }
    text.resize(SLOT_BYTES, 'x');
    return text;
}

// Kilobytes of /proc/self/status's field, "VmRSS" or "VmHWM".
long statusKb(const std::string& field) {
    std::ifstream status{"/proc/self/status"};
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// From here on VmHWM is the peak since now (Linux 4.0 and later).
bool resetPeak() {
    std::ofstream clear{"/proc/self/clear_refs"};
    clear << "5";
    return static_cast<bool>(clear.flush());
}

struct Run {
    double saveMs = 0;        // from the timer to the save's end reaching the window
    double longestGapMs = 0;  // between two clicks handled by the window's thread
    double longestClickMs = 0;
    int clicks = 0;
};

Run backgroundSave(MainWindow& window, testing::FakeWindowUi& ui) {
    Run run;
    const int before = ui.savesFinished;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    window.onSaveTimer();
    while (ui.savesFinished == before) {
        const Clock::time_point click = Clock::now();
        run.longestGapMs = std::max(
            run.longestGapMs, std::chrono::duration<double, std::milli>(click - last).count());
        window.onLockClick(run.clicks % SLOT_COUNT);
        ui.calls.clear();
        ++run.clicks;
        run.longestClickMs = std::max(run.longestClickMs, msSince(click));
        last = Clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    const Clock::time_point finished = Clock::now();
    window.onSaveFinished();
    run.longestClickMs = std::max(run.longestClickMs, msSince(finished));
    run.saveMs = msSince(start);
    return run;
}

int run() {
    testing::TempFolder folder;
    const std::filesystem::path path = folder / "date.ini";
    testing::FakeWindowUi ui;
    MainWindow window{ui, ui, SlotFile{path}};
    window.onLoad();
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        ui.clipboard = {ClipboardRead::Outcome::Text, slotText(n)};
        window.onPasteClick(n);
    }
    ui.clipboard = {ClipboardRead::Outcome::NoText, {}};
    ui.calls.clear();

    // The baseline: the same save on the window's thread, as the close runs it.
    SlotBoard board = window.board();
    SlotFile same{path};
    const Clock::time_point syncStart = Clock::now();
    if (!same.saveSlots(board).ok()) {
        std::fputs("the save failed\n", stderr);
        return 1;
    }
    const double syncMs = msSince(syncStart);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));

    const long boardKb = statusKb("VmRSS");
    const bool peakKnown = resetPeak();
    const Run background = backgroundSave(window, ui);
    const long peakKb = statusKb("VmHWM");
    if (!ui.saveProblems.empty()) {
        std::fprintf(stderr, "the background save failed: %s\n", ui.saveProblems[0].c_str());
        return 1;
    }

    std::printf("board of %d x %zu MB, file %.1f MB\n", SLOT_COUNT, SLOT_BYTES >> 20,
                fileBytes / 1e6);
    std::printf("save on the window's thread (baseline): %8.1f ms stall\n", syncMs);
    std::printf("save in the background:                 %8.1f ms to save, %d clicks handled\n",
                background.saveMs, background.clicks);
    std::printf("  longest gap between two clicks:       %8.2f ms (%.4f of the baseline)\n",
                background.longestGapMs, background.longestGapMs / syncMs);
    std::printf("  longest click or save end handled:    %8.2f ms\n", background.longestClickMs);
    if (peakKnown && boardKb > 0 && peakKb > 0) {
        const double extra = static_cast<double>(peakKb - boardKb) * 1024.0;
        std::printf("  peak memory beyond the board:         %8.1f MB (%.2f x the file)\n",
                    extra / 1e6, extra / fileBytes);
    } else {
        std::puts("  peak memory: not measurable here");
    }
    return 0;
}

}  // namespace
}  // namespace harumo

int main() {
    return harumo::run();
}
