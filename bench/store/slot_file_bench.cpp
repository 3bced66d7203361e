// The slot file's load and save of twenty 10 MB slots of real text (Japanese prose with CR LF,
// indented code with LF and tabs) against reading and writing the same bytes (write, flush,
// rename) in the same run; the save as at a close, from what the load kept, and one that reads
// the file again; the peak memory of the load against the board's text, and of the save beside
// the board against the largest slot, also for a board of one 200 MB slot; and the label of a
// 10 MB text against a short one. The load and the plain read also
// run each in a program of its own, as at a start, where the kernel's count of the program's
// pages gives the peak. Prints the ratios after the table.
// Run: build/<dir>/bench/store/slot_file_bench
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "bench/support/recording_reporter.h"
#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "tests/support/temp_folder.h"

// Every allocation of the process counted, so that a peak is what the code asked for, read at
// any moment without a child process.
namespace {

std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* counted(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p)
        throw std::bad_alloc{};
    const std::size_t now = heapNow += malloc_usable_size(p);
    std::size_t peak = heapPeak.load(std::memory_order_relaxed);
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void uncounted(void* p) noexcept {
    if (!p)
        return;
    heapNow -= malloc_usable_size(p);
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) {
    return counted(size);
}
void* operator new[](std::size_t size) {
    return counted(size);
}
void operator delete(void* p) noexcept {
    uncounted(p);
}
void operator delete[](void* p) noexcept {
    uncounted(p);
}
void operator delete(void* p, std::size_t) noexcept {
    uncounted(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    uncounted(p);
}

namespace harumo {
namespace {

constexpr std::size_t SLOT_BYTES = 10u << 20;

// The heap's peak while work runs, less what was held before it started.
template <typename Work>
double peakBeyondStart(Work work) {
    const std::size_t start = heapNow.load();
    heapPeak = start;
    work();
    return static_cast<double>(heapPeak.load() - start);
}

// The kinds of text people keep: Japanese prose with CR LF in even slots, indented code with LF,
// tabs, mail addresses and a typed marker in odd ones. Every line break costs the encoder a
// marker and grows the file.
std::string slotText(SlotIndex n) {
    const std::string prose =
        "\xE4\xBB\x8A\xE6\x9C\x9D\xE3\x81\xAF\xE9\xA7\x85\xE3\x81\xBE\xE3\x81\xA7"
        "\xE6\xAD\xA9\xE3\x81\x84\xE3\x81\x9F\xE3\x81\x8C\xE3\x80\x81\xE9\x9B\xA8"
        "\xE3\x81\x8C\xE5\xBC\xB7\xE3\x81\x8F\xE3\x81\xAA\xE3\x81\xA3\xE3\x81\x9F"
        "\xE3\x81\xAE\xE3\x81\xA7\xE3\x83\x90\xE3\x82\xB9\xE3\x81\xAB\xE4\xB9\x97"
        "\xE3\x81\xA3\xE3\x81\x9F\xE3\x80\x82\r\n"
        "\r\n";
    const std::string code =
        "static int total(const int* values, int count) {\n"
        "\tint sum = 0;\n"
        "\tfor (int i = 0; i < count; ++i)\n"
        "\t\tsum += values[i]; // see admin@example.org\n"
        "\treturn sum; /* split at @[LF] in the old format */\n"
        "}\n\n";
    const std::string& block = n % 2 == 0 ? prose : code;
    std::string text;
    text.reserve(SLOT_BYTES);
    while (text.size() + block.size() <= SLOT_BYTES)
        text += block;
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

// The program's own slot file, which the load reads and the save after it writes, as at a close.
SlotFile& programFile() {
    static SlotFile file{fixture().path()};
    return file;
}

bool slotFileLoad() {
    SlotBoard board;
    const bool loaded = programFile().loadSlots(board).ok();
    benchmark::DoNotOptimize(board);
    return loaded;
}

bool slotFileSave() {
    return programFile().saveSlots(fixture().board).ok();
}

// A save without a version of the file of its own: the old file is read as the new one is
// written.
bool slotFileSaveReadingTheFile() {
    SlotFile file{fixture().path()};
    return file.saveSlots(fixture().board).ok();
}

// A plain read: a buffer of the file's size, then one read into it.
bool plainRead(std::string& bytes) {
    const int fd = ::open(fixture().path().c_str(), O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(info.st_size));
    const bool read = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    benchmark::DoNotOptimize(bytes);
    return read;
}

bool plainReadIntoFreshMemory() {
    std::string bytes;
    return plainRead(bytes);
}

// Into memory kept from round to round, as the load's slots reuse what the last load freed: the
// kernel's copy alone, without the page faults of a fresh buffer.
bool plainReadIntoWarmMemory() {
    static std::string bytes;
    return plainRead(bytes);
}

bool plainWriteFlushRename() {
    const std::string temporary = fixture().path().string() + ".plain";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string& bytes = fixture().bytes;
    return fd >= 0 &&
           ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
           ::fsync(fd) == 0 && ::close(fd) == 0 &&
           ::rename(temporary.c_str(), (fixture().path().string() + ".plain-done").c_str()) == 0;
}

// What /proc/self/status says of this process's memory, in bytes: VmRSS now, or VmHWM, its peak.
double statusBytes(const char* field) {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    char line[256];
    double kilobytes = 0;
    while (status && std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kilobytes = std::atof(line + std::strlen(field) + 1);
    }
    if (status)
        std::fclose(status);
    return kilobytes * 1024;
}

// A step in a program of its own, as at a start: its memory is fresh, as a user's first load
// finds it, and the kernel's count of its pages (VmHWM less what it held before) is its peak.
struct ChildRun {
    double seconds;
    double peakGrowth;
};

ChildRun inChild(const char* step) {
    const std::string command = "/proc/" + std::to_string(::getpid()) + "/exe --child " + step +
                                " '" + fixture().path().string() + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    ChildRun result{-1, 0};
    if (!child || std::fscanf(child, "%lf %lf", &result.seconds, &result.peakGrowth) != 2 ||
        ::pclose(child) != 0 || result.seconds < 0) {
        std::fprintf(stderr, "%s in a program of its own failed\n", step);
        std::exit(1);
    }
    return result;
}

// The child's side: one plain read or one load of the file at path, with the defaults of a
// program that has just started.
int runChild(const std::string& step, const std::filesystem::path& path) {
    const double before = statusBytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    if (step == "read") {
        std::string bytes;
        const int fd = ::open(path.c_str(), O_RDONLY);
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0) {
            bytes.resize(static_cast<std::size_t>(info.st_size));
            ok = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            ::close(fd);
        }
        benchmark::DoNotOptimize(bytes);
    } else if (step == "load") {
        SlotFile file{path};
        SlotBoard board;
        ok = file.loadSlots(board).ok();
        benchmark::DoNotOptimize(board);
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.6f %.0f\n", ok ? seconds : -1.0, statusBytes("VmHWM:") - before);
    return ok ? 0 : 1;
}

// Each round runs every step once, one after the other, so that whatever else the machine does
// weighs on the slot file and its baselines alike; the medians of the rounds are compared.
struct Step {
    const char* name;
    bool (*run)();
    std::vector<double> seconds;
};

std::map<std::string, double> pairedRounds(int rounds) {
    std::vector<double> childRead, childLoad, childReadPeak, childLoadPeak;
    Step steps[] = {
        {"plain read", plainReadIntoFreshMemory, {}},
        {"plain read into warm memory", plainReadIntoWarmMemory, {}},
        {"load", slotFileLoad, {}},
        {"plain write+flush+rename", plainWriteFlushRename, {}},
        {"save", slotFileSave, {}},
        {"save reading the file again", slotFileSaveReadingTheFile, {}},
    };
    for (int round = 0; round < rounds; ++round) {
        for (Step& step : steps) {
            const auto start = std::chrono::steady_clock::now();
            if (!step.run()) {
                std::fprintf(stderr, "%s failed\n", step.name);
                std::exit(1);
            }
            step.seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        const ChildRun read = inChild("read");
        const ChildRun load = inChild("load");
        childRead.push_back(read.seconds);
        childReadPeak.push_back(read.peakGrowth);
        childLoad.push_back(load.seconds);
        childLoadPeak.push_back(load.peakGrowth);
    }
    std::map<std::string, double> medians;
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    medians["plain read in a program of its own"] = median(childRead);
    medians["load in a program of its own"] = median(childLoad);
    medians["plain read's peak in its program"] = median(childReadPeak);
    medians["load's peak in its program"] = median(childLoadPeak);
    std::printf("\nmedians of %d paired rounds:\n", rounds);
    for (const char* name : {"plain read in a program of its own", "load in a program of its own"})
        std::printf("%-34s %8.1f ms\n", name, medians[name] * 1e3);
    if (std::getenv("HARUMO_BENCH_ROUNDS")) {
        for (const Step& step : steps) {
            std::printf("%-34s", step.name);
            for (const double t : step.seconds)
                std::printf(" %6.1f", t * 1e3);
            std::printf("\n");
        }
    }
    for (Step& step : steps) {
        std::sort(step.seconds.begin(), step.seconds.end());
        medians[step.name] = step.seconds[step.seconds.size() / 2];
        std::printf("%-34s %8.1f ms\n", step.name, medians[step.name] * 1e3);
    }
    return medians;
}

void BM_SlotLabelOf10MB(benchmark::State& state) {
    const std::string text = std::string(10u << 20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(slotLabel(text));
}

// The line search over a slot of short lines, alone: every line costs one search.
void BM_EncodeLineBreaksOf10MB(benchmark::State& state) {
    const std::string text = slotText(0);
    std::string stored;
    for (auto _ : state) {
        stored.clear();
        appendEncodedLineBreaks(stored, text);
        benchmark::DoNotOptimize(stored);
    }
}
BENCHMARK(BM_EncodeLineBreaksOf10MB)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_SlotLabelOf20Bytes(benchmark::State& state) {
    const std::string text(20, 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(slotLabel(text));
}

BENCHMARK(BM_SlotLabelOf10MB)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SlotLabelOf20Bytes)->Repetitions(5)->ReportAggregatesOnly(true);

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

double textBytes() {
    double bytes = 0;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n)
        bytes += static_cast<double>(fixture().board.text(n).size());
    return bytes;
}

struct Peaks {
    double load;              // the board it builds included
    double save;              // beside the board, from what the load kept
    double saveReadingAgain;  // beside the board, the old file read again
};

// The second save is one without a version of the file of its own, which reads the file again.
void orExit(const Result& result, const char* what) {
    if (!result.ok()) {
        std::fprintf(stderr, "%s failed: %s\n", what, result.reason().c_str());
        std::exit(1);
    }
}

Peaks peaksOf(const std::filesystem::path& path) {
    SlotFile file{path};
    SlotBoard board;
    Peaks peaks{};
    peaks.load = peakBeyondStart([&] { orExit(file.loadSlots(board), "the load"); });
    peaks.save = peakBeyondStart([&] { orExit(file.saveSlots(board), "the save"); });
    peaks.saveReadingAgain = peakBeyondStart(
        [&] { orExit(SlotFile{path}.saveSlots(board), "the save reading the file"); });
    return peaks;
}

// A board of one 200 MB slot of prose, saved once to make its file.
std::filesystem::path oneLargeSlotFile(const testing::TempFolder& folder) {
    SlotBoard board;
    std::string text;
    text.reserve(20 * SLOT_BYTES);
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n)
        text += slotText(0);
    board.setText(0, std::move(text));
    const std::filesystem::path path = folder / "date.ini";
    if (!SlotFile{path}.saveSlots(board).ok())
        std::abort();
    return path;
}

void printRatio(const char* what, double value, double base, const char* goal) {
    std::printf("%-34s %6.2fx   (goal: %s)\n", what, base > 0 ? value / base : 0.0, goal);
}

}  // namespace
}  // namespace harumo

int main(int argc, char** argv) {
    using harumo::printRatio;
    if (argc == 4 && std::string_view{argv[1]} == "--child")
        return harumo::runChild(argv[2], argv[3]);
    // Keep freed memory in the process, on both sides alike: otherwise the first-touch page
    // faults of every large buffer, which glibc's heuristics hand out fresh or reused by chance,
    // outweigh the work measured.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    std::printf("slot file of %zu bytes\n", harumo::fixture().bytes.size());
    harumo::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto medians = harumo::pairedRounds(9);
    const double load = medians["load"];
    const double read = medians["plain read"];
    const double save = medians["save"];
    const double write = medians["plain write+flush+rename"];
    std::printf("\nratios against plain I/O of the same bytes, same run:\n");
    // In one long-running process a fresh 200 MB buffer costs anything from a plain copy to many
    // times that, as the system hands out memory; a start, in a program of its own, is the goal.
    printRatio("load / plain read", load, read, "-");
    printRatio("load / plain read into warm memory", load, medians["plain read into warm memory"],
               "-");
    printRatio("the same, each in a program of its own", medians["load in a program of its own"],
               medians["plain read in a program of its own"], "<= 1.2x");
    printRatio("save / plain write+flush+rename", save, write, "<= 1.2x");
    printRatio("the same, reading the file again", medians["save reading the file again"], write,
               "-");
    printRatio("load + save / plain read + write", load + save, read + write, "-");
    printRatio("label of 10 MB / label of 20 B", reporter.time("BM_SlotLabelOf10MB"),
               reporter.time("BM_SlotLabelOf20Bytes"), "about 1x");
    printRatio("CR-only lines / CR LF lines", reporter.time("BM_LinesEndingInCrAlone"),
               reporter.time("BM_LinesEndingInCrLf"), "about 1x");
    const harumo::Peaks board = harumo::peaksOf(harumo::fixture().path());
    const auto fileBytes = static_cast<double>(harumo::fixture().bytes.size());
    const auto largestSlot = static_cast<double>(harumo::fixture().board.text(0).size());
    printRatio("load's peak memory / board's text", board.load, harumo::textBytes(), "<= 1.3x");
    printRatio("the same, VmHWM of its own program", medians["load's peak in its program"],
               harumo::textBytes(), "<= 1.3x");
    printRatio("plain read's VmHWM / file", medians["plain read's peak in its program"], fileBytes,
               "about 1x");
    printRatio("save's peak beyond the board / largest slot", board.save, largestSlot, "<= 1.2x");
    printRatio("the same, reading the file again", board.saveReadingAgain, largestSlot, "<= 1.2x");
    {
        const harumo::testing::TempFolder folder;
        const harumo::Peaks one = harumo::peaksOf(harumo::oneLargeSlotFile(folder));
        const double slot = 20.0 * static_cast<double>(harumo::SLOT_BYTES);
        printRatio("one 200 MB slot: save's peak / slot", one.save, slot, "<= 1.2x");
        printRatio("the same, reading the file again", one.saveReadingAgain, slot, "<= 1.2x");
    }
    benchmark::Shutdown();
    return 0;
}
