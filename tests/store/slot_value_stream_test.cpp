#include "store/slot_value_stream.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "store/slot_value.h"

namespace harumo {
namespace {

using namespace std::string_literals;

// A value read as the bytes of its line arrive, in pieces of every size up to the break that
// ends it, reads as the whole value does: the same slot, or none for the code page.
TEST(SlotValueStreamTest, AValueInPiecesReadsAsTheWholeValue) {
    const std::string values[] = {
        "",
        "R",
        "Gtext@[CRLF]more",
        "C   three spaces go",
        "R@[SP]  the marker keeps them",
        "G@[SP",
        "C@[S",
        "R  ",
        "\xE3\x83\x8F flag of three bytes",
        "\xF0\x9F\x98\x80@[SP] flag of four bytes",
        "\xE3\x83 a cut flag",
        "\x83\x6e Shift_JIS",
        "\0nul first"s,
        "Rab\0cd@[LF]"s,
        "Cab\0\x83\x6e"s,
        "Cend cut \xE3\x83",
        "C\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2@[CR]@[@][LF]@",
        "r lower case flag",
    };
    for (const std::string& value : values) {
        const std::optional<Slot> whole = slotFromUtf8Value(value);
        for (std::size_t pieceBytes = 1; pieceBytes <= 11; ++pieceBytes) {
            SCOPED_TRACE(value + " in pieces of " + std::to_string(pieceBytes));
            const std::string line = value + "\r\nK1=R";
            SlotValueStream stream{1, 0};
            std::size_t taken = 0;
            for (std::size_t at = 0; taken == at && at < line.size(); at += pieceBytes)
                taken += stream.take(std::string_view{line}.substr(at, pieceBytes));
            stream.end();
            EXPECT_EQ(taken, value.size());
            EXPECT_EQ(stream.failed(), !whole.has_value());
            const std::optional<Slot> streamed = std::move(stream).slot();
            ASSERT_EQ(streamed.has_value(), whole.has_value());
            if (whole) {
                EXPECT_EQ(streamed->text, whole->text);
                EXPECT_EQ(streamed->lock, whole->lock);
            }
        }
    }
}

// Room is reserved for what the stream expects; a longer text grows to all that can come at once.
TEST(SlotValueStreamTest, ATextLongerThanExpectedStillComesWhole) {
    const std::string text(3'000'000, 't');
    for (const std::size_t atMost : {std::size_t{0}, text.size() + 1}) {
        SlotValueStream stream{16, atMost};
        const std::string value = "G" + text;
        for (std::size_t at = 0; at < value.size(); at += 100'000)
            ASSERT_EQ(stream.take(std::string_view{value}.substr(at, 100'000)),
                      std::min<std::size_t>(100'000, value.size() - at));
        stream.end();
        const std::optional<Slot> slot = std::move(stream).slot();
        ASSERT_TRUE(slot.has_value());
        EXPECT_EQ(slot->text, text);
        EXPECT_EQ(slot->lock, LockState::LockedGreen);
    }
}

}  // namespace
}  // namespace harumo
