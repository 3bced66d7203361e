// The preview of a slot is built at every change of the slot and shown in a tooltip: its cost
// must not follow the text's length. Prints the ratios after the table.
// Run: build/<dir>/bench/window/slot_preview_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/recording_reporter.h"
#include "window/slot_preview.h"

namespace harumo {
namespace {

constexpr std::size_t TEN_MB = std::size_t{10} << 20;

const PreviewPhrases PHRASES{"(empty slot)", "Locked", "(%1 more lines)", "(%1 or more lines)",
                             "(the text goes on)"};

std::string linesOf(std::size_t bytes) {
    const std::string line = "a line of a pasted text, about as long as a line of prose is\r\n";
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) {
        text += line;
    }
    return text;
}

void previewOf(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(slotPreview(text, LockState::Unlocked, PHRASES));
    }
}

void BM_PreviewOfShortSlot(benchmark::State& state) {
    previewOf(state, "Hello, world\r\nsecond line");
}

void BM_PreviewOfTwelveLines(benchmark::State& state) {
    previewOf(state, linesOf(12 * 64));
}

void BM_PreviewOf10MBOfLines(benchmark::State& state) {
    static const std::string text = linesOf(TEN_MB);
    previewOf(state, text);
}

void BM_PreviewOf10MBOneLine(benchmark::State& state) {
    static const std::string text(TEN_MB, 'x');
    previewOf(state, text);
}

BENCHMARK(BM_PreviewOfShortSlot)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewOfTwelveLines)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewOf10MBOfLines)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PreviewOf10MBOneLine)->Repetitions(5)->ReportAggregatesOnly(true);

void printRatio(const char* what, double value, double base, const char* goal) {
    std::printf("%-40s %8.2fx   (goal: %s)\n", what, base > 0 ? value / base : 0.0, goal);
}

}  // namespace
}  // namespace harumo

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    harumo::RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double twelve = reporter.time("BM_PreviewOfTwelveLines");
    std::printf("\nratios against the preview of twelve short lines, same run:\n");
    harumo::printRatio("10 MB of lines / twelve lines", reporter.time("BM_PreviewOf10MBOfLines"),
                       twelve, "a bounded few x, not 10 MB / 768 B");
    harumo::printRatio("10 MB in one line / twelve lines", reporter.time("BM_PreviewOf10MBOneLine"),
                       twelve, "a bounded few x, not 10 MB / 768 B");
    harumo::printRatio("a short slot / twelve lines", reporter.time("BM_PreviewOfShortSlot"),
                       twelve, "below 1x");
    benchmark::Shutdown();
    return 0;
}
