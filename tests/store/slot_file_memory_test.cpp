// What a save of a large slot needs beside the board, counted by the heap: about the largest slot
// at most, whether the save writes what the last load kept or reads the file it replaces.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"
#include "tests/support/last_write.h"

namespace {

// Each block carries its size in front of it, so that the count needs nothing of the platform's.
constexpr std::size_t HEADER = alignof(std::max_align_t);
std::atomic<std::size_t> heapNow{0};
std::atomic<std::size_t> heapPeak{0};

void* counted(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + HEADER));
    if (!block)
        throw std::bad_alloc{};
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::size_t now = heapNow += size;
    std::size_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
    return block + HEADER;
}

void uncounted(void* p) noexcept {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - HEADER;
    heapNow -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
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

using testing::SlotFileTest;

constexpr std::size_t SLOT_BYTES = std::size_t{24} << 20;

// Japanese prose with CR LF, and code with LF and tabs and a typed marker: every line costs the
// encoder a marker, and the file is larger than the text.
std::string largeText(bool prose) {
    const std::string line = prose ? "\xE3\x81\x93\xE3\x82\x8C\xE3\x81\xAF\xE6\x96\x87\xE3\x81\xA7"
                                     "\xE3\x81\x99\xE3\x80\x82\r\n"
                                   : "\tif (x) { return \"@[LF]\"; }\n";
    std::string text;
    text.reserve(SLOT_BYTES);
    while (text.size() + line.size() <= SLOT_BYTES)
        text += line;
    return text;
}

template <typename Work>
double peakBeyondStart(Work work) {
    const std::size_t start = heapNow.load();
    heapPeak = start;
    work();
    return static_cast<double>(heapPeak.load() - start);
}

TEST_F(SlotFileTest, ASaveOfALargeSlotNeedsAtMostALittleMoreThanThatSlot) {
    for (const bool prose : {true, false}) {
        SCOPED_TRACE(prose ? "prose" : "code");
        SlotBoard board;
        board.setText(3, largeText(prose));
        board.setText(4, "small");
        save(board);
        SlotFile file{path()};
        SlotBoard loadedBoard;
        ASSERT_TRUE(file.loadSlots(loadedBoard).ok());
        for (const bool touched : {false, true}) {
            SCOPED_TRACE(touched ? "the file written by another program" : "the file as loaded");
            if (touched) {
                testing::LastWrite{path()}.putBack(path(), std::chrono::seconds{2});
                // Read again and taken in first, as the window does.
                SlotFileRead read = file.readOutside();
                ASSERT_EQ(read.outcome, FileRead::Outcome::Read);
                file.takeIn(std::move(read.version));
            }
            const double peak = peakBeyondStart([&] {
                const Result saved = file.saveSlots(loadedBoard);
                EXPECT_TRUE(saved.ok()) << saved.reason();
            });
            EXPECT_LE(peak, 1.2 * static_cast<double>(SLOT_BYTES));
        }
        // Without a version of its own, a save reads the file it replaces as it writes.
        const double peak = peakBeyondStart([&] {
            const Result saved = SlotFile{path()}.saveSlots(loadedBoard);
            EXPECT_TRUE(saved.ok()) << saved.reason();
        });
        EXPECT_LE(peak, 1.2 * static_cast<double>(SLOT_BYTES)) << "reading the file again";
    }
}

}  // namespace
}  // namespace harumo
