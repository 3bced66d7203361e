// The slot file's load and save of twenty 1 MB slots against reading and writing the same bytes
// (write, flush, rename) in the same run, and the label of a 10 MB text against a short one.
// Prints the ratios after the table. Run: build/<dir>/bench/store/slot_file_bench
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

#include "store/slot_file.h"
#include "tests/support/temp_folder.h"

namespace harumo {
namespace {

constexpr std::size_t SLOT_BYTES = 1u << 20;

// Lines of prose with a little Japanese, as a real slot holds: every line break costs the
// encoder work and grows the file.
std::string slotText(SlotIndex n) {
    const std::string line = "slot " + std::to_string(n) +
                             " \xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 the quick brown fox jumps "
                             "over the lazy dog, 0123456789\r\n";
    std::string text;
    while (text.size() + line.size() <= SLOT_BYTES)
        text += line;
    text.resize(SLOT_BYTES, 'x');
    return text;
}

struct Fixture {
    Fixture() {
        for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
            board.setText(n, slotText(n));
            board.setLockState(n, static_cast<LockState>(n % 3));
        }
        SlotFile file{path()};
        if (!file.saveSlots(board).ok())
            std::abort();
        bytes = testing::readBytes(path());
    }
    std::filesystem::path path() const { return folder / "date.ini"; }

    testing::TempFolder folder;
    SlotBoard board;
    std::string bytes;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_SlotFileLoad(benchmark::State& state) {
    SlotFile file{fixture().path()};
    for (auto _ : state) {
        SlotBoard board;
        if (!file.loadSlots(board).ok())
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(board);
    }
}

void BM_SlotFileSave(benchmark::State& state) {
    SlotFile file{fixture().path()};
    for (auto _ : state) {
        if (!file.saveSlots(fixture().board).ok())
            state.SkipWithError("save failed");
    }
}

void BM_PlainRead(benchmark::State& state) {
    for (auto _ : state) {
        std::string bytes;
        const int fd = ::open(fixture().path().c_str(), O_RDONLY);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0)
            state.SkipWithError("plain read failed");
        bytes.resize(static_cast<std::size_t>(info.st_size));
        if (::read(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            state.SkipWithError("plain read failed");
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes);
    }
}

void BM_PlainWriteFlushRename(benchmark::State& state) {
    const std::string temporary = fixture().path().string() + ".plain";
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string& bytes = fixture().bytes;
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temporary.c_str(), fixture().path().c_str()) != 0) {
            state.SkipWithError("plain write failed");
        }
    }
}

void BM_SlotLabelOf10MB(benchmark::State& state) {
    const std::string text = std::string(10u << 20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(slotLabel(text));
}

void BM_SlotLabelOf20Bytes(benchmark::State& state) {
    const std::string text(20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(slotLabel(text));
}

BENCHMARK(BM_SlotFileLoad)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainRead)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlotFileSave)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlainWriteFlushRename)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlotLabelOf10MB)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SlotLabelOf20Bytes)->Repetitions(5)->ReportAggregatesOnly(true);

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> times_;
};

// A slot of lines that end in the given break, saved and loaded again: lines ending in CR alone
// must cost what CR LF lines cost, not a search to the end of the file per line.
void saveAndLoadLinesEndingIn(benchmark::State& state, const std::string& lineBreak) {
    const std::string line = std::string(200, 'c') + lineBreak;
    std::string text;
    while (text.size() + line.size() <= 4 * SLOT_BYTES)
        text += line;
    SlotBoard board;
    board.setText(0, text);
    testing::TempFolder folder;
    SlotFile file{folder / "date.ini"};
    for (auto _ : state) {
        SlotBoard back;
        if (!file.saveSlots(board).ok() || !file.loadSlots(back).ok())
            state.SkipWithError("save or load failed");
        benchmark::DoNotOptimize(back);
    }
}

void BM_LinesEndingInCrLf(benchmark::State& state) {
    saveAndLoadLinesEndingIn(state, "\r\n");
}

void BM_LinesEndingInCrAlone(benchmark::State& state) {
    saveAndLoadLinesEndingIn(state, "\r");
}

BENCHMARK(BM_LinesEndingInCrLf)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_LinesEndingInCrAlone)->Repetitions(3)->ReportAggregatesOnly(true);

void printRatio(const char* what, double value, double base, const char* goal) {
    std::printf("%-34s %6.2fx   (goal: %s)\n", what, base > 0 ? value / base : 0.0, goal);
}

}  // namespace
}  // namespace harumo

int main(int argc, char** argv) {
    using harumo::printRatio;
    // Keep freed memory in the process, on both sides alike: otherwise the first-touch page
    // faults of every large buffer, which glibc's heuristics hand out fresh or reused by chance,
    // outweigh the work measured.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    std::printf("slot file of %zu bytes\n", harumo::fixture().bytes.size());
    harumo::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double load = reporter.time("BM_SlotFileLoad");
    const double read = reporter.time("BM_PlainRead");
    const double save = reporter.time("BM_SlotFileSave");
    const double write = reporter.time("BM_PlainWriteFlushRename");
    std::printf("\nratios against plain I/O of the same bytes, same run:\n");
    printRatio("load / plain read", load, read, "-");
    printRatio("save / plain write+flush+rename", save, write, "-");
    printRatio("load + save / plain read + write", load + save, read + write, "<= 3x");
    printRatio("label of 10 MB / label of 20 B", reporter.time("BM_SlotLabelOf10MB"),
               reporter.time("BM_SlotLabelOf20Bytes"), "about 1x");
    printRatio("CR-only lines / CR LF lines", reporter.time("BM_LinesEndingInCrAlone"),
               reporter.time("BM_LinesEndingInCrLf"), "about 1x");
    benchmark::Shutdown();
    return 0;
}
