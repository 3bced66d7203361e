// A date.ini saved as "Unicode" by an editor: UTF-16 with its byte order mark, which the
// platform's profile functions read as well as the narrow files this program writes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/slot_file.h"
#include "tests/store/slot_file_fixture.h"

namespace harumo {
namespace {

using testing::SlotFileTest;

enum class Order { Little, Big };

std::string utf16(std::u16string_view units, Order order) {
    std::string bytes;
    for (const char16_t u : units) {
        const auto high = static_cast<char>(u >> 8);
        const auto low = static_cast<char>(u & 0xFF);
        bytes += order == Order::Big ? high : low;
        bytes += order == Order::Big ? low : high;
    }
    return bytes;
}

std::string withMark(std::u16string_view units, Order order) {
    return (order == Order::Big ? std::string{"\xFE\xFF"} : std::string{"\xFF\xFE"}) +
           utf16(units, order);
}

std::u16string twentyKeysFrom(int first) {
    std::u16string keys;
    for (int n = first; n < SLOT_COUNT; ++n) {
        for (const char c : "K" + std::to_string(n) + "=C\r\n")
            keys += static_cast<char16_t>(c);
    }
    return keys;
}

TEST_F(SlotFileTest, AUtf16FileOpensWithItsSlotsAndStaysUtf16AfterASave) {
    // A comment with a lone surrogate no reader can show, an emoji, Japanese, and K1 missing.
    const std::u16string other =
        u"; \xD800 lone, \xD83D\xDE00 pair\r\n[Other]\r\nname=\u65E5\u672C\r\n";
    const std::u16string before =
        other + u"[DATA]\r\nK0=R\u30CF\u30EB\u30E2@[CRLF]\xD83D\xDE00\r\nK2=G@[SP]  x\r\n";
    for (const Order order : {Order::Little, Order::Big}) {
        SCOPED_TRACE(order == Order::Big ? "big endian" : "little endian");
        writeFile(withMark(before, order));
        SlotBoard board = loaded();
        EXPECT_EQ(board.lockState(0), LockState::LockedRed);
        EXPECT_EQ(board.text(0), "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2\r\n\xF0\x9F\x98\x80");
        EXPECT_EQ(board.lockState(2), LockState::LockedGreen);
        EXPECT_EQ(board.text(2), "  x");

        board.setText(0, "\xE8\xA1\xA8 \xE2\x91\xA0");  // 表 ①: beyond code page 932's reach too
        save(board);
        std::u16string keys = u"K0=R\u8868 \u2460\r\nK2=G@[SP]  x\r\nK1=C\r\n" + twentyKeysFrom(3);
        EXPECT_EQ(fileBytes(), withMark(other + u"[DATA]\r\n" + keys, order));
        EXPECT_TRUE(loaded() == board);
    }
}

TEST_F(SlotFileTest, AUtf16FileGetsItsPositionAndMissingSectionInItsOwnLineEnds) {
    writeFile(withMark(u"[Other]\na=\u00E9\n", Order::Little));
    SlotFile file{path()};
    SlotBoard board;
    ASSERT_TRUE(file.loadSlots(board).ok());
    board.setText(19, "last");
    ASSERT_TRUE(file.saveSlots(board, WindowPosition{-5, 7}).ok());
    std::u16string data;
    for (const char c : std::string{"[DATA]\n"})
        data += static_cast<char16_t>(c);
    for (int n = 0; n < SLOT_COUNT; ++n) {
        for (const char c : "K" + std::to_string(n) + (n == 19 ? "=Clast\n" : "=C\n"))
            data += static_cast<char16_t>(c);
    }
    EXPECT_EQ(fileBytes(), withMark(u"[Other]\na=\u00E9\n" + data + u"[WINDOW]\nLeft=-5\nTop=7\n",
                                    Order::Little));
    ASSERT_TRUE(file.loadSlots(board).ok());
    EXPECT_EQ(file.windowPosition(), (WindowPosition{-5, 7}));
}

TEST_F(SlotFileTest, WhatAUtf16ReaderCannotShowComesBackByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    };
    const std::string slots = utf16(u"[DATA]\r\n" + twentyKeysFrom(0), Order::Little);
    const Case cases[] = {
        {"an odd last byte", "\xFF\xFE" + slots + "x", ""},
        {"a lone surrogate in a value loads as a replacement character",
         "\xFF\xFE" + utf16(u"[DATA]\r\nK0=Ca\xDC00z\r\n", Order::Little), "a\xEF\xBF\xBDz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.bytes);
        const SlotBoard board = loaded();
        EXPECT_EQ(board.text(0), c.text);
        save(board);
        const std::string once = fileBytes();
        if (c.text.empty()) {
            EXPECT_EQ(once, c.bytes);
        }
        EXPECT_TRUE(loaded() == board);
        save(loaded());
        EXPECT_EQ(fileBytes(), once) << "a second save changes no byte";
    }
}

// A tool that put its own byte order mark before the one a file had: the slots are found behind
// the run of marks, replaced where they stand, and the marks stay as they were.
TEST_F(SlotFileTest, ARunOfByteOrderMarksHidesNoSlotAndGetsNoSecondSection) {
    struct Case {
        const char* name;
        std::string marks;
        std::optional<Order> order;  // of the text after the marks; none: bytes
    };
    const Case cases[] = {
        {"two little-endian marks", "\xFF\xFE\xFF\xFE", Order::Little},
        {"two big-endian marks", "\xFE\xFF\xFE\xFF", Order::Big},
        {"utf-8's mark before utf-16 text", "\xEF\xBB\xBF\xFF\xFE", Order::Little},
        {"utf-8's mark and a utf-16 mark before bytes", "\xEF\xBB\xBF\xFF\xFE", std::nullopt},
        {"utf-8's mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF", std::nullopt},
    };
    const auto text = [](const std::u16string& units, std::optional<Order> order) {
        if (order)
            return utf16(units, *order);
        return std::string(units.begin(), units.end());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.marks + text(u"[DATA]\r\nK0=Rkept\r\n" + twentyKeysFrom(1), c.order));
        SlotBoard board = loaded();
        EXPECT_EQ(board.text(0), "kept");
        EXPECT_EQ(board.lockState(0), LockState::LockedRed);
        board.setText(1, "new");
        save(board);
        EXPECT_EQ(
            fileBytes(),
            c.marks + text(u"[DATA]\r\nK0=Rkept\r\nK1=Cnew\r\n" + twentyKeysFrom(2), c.order));
    }
}

}  // namespace
}  // namespace harumo
