#include "store/line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ini_profile.h"
#include "tests/store/ini_text.h"

namespace harumo {
namespace {

using namespace std::string_literals;
using test::readIniValues;
using test::splitLines;
using test::writeIniValues;

class Lines : public LineSink {
public:
    void line(std::string_view content, std::string_view lineBreak) override {
        seen.emplace_back(content);
        seen.emplace_back(lineBreak);
    }
    std::vector<std::string> seen;  // content, line break, content, line break, ...
};

// A file reaches the splitter in pieces of whatever size a read returns: a line, or a run of
// line breaks, cut between two pieces must come out as it does from the whole text at hand.
TEST(LineSplitterTest, PiecesOfAnySizeGiveTheLinesOfTheWholeText) {
    const std::string texts[] = {
        "[DATA]\r\nK0=Ca\r\n",
        "a\r\n\r\nb\n\rc\r",
        "no break at the end",
        "\r\n\r\nleading breaks",
        "x\0y\nnul\r\n"s,
        std::string(70'000, 'L') + "\r\n" + std::string(3, 's') + "\r",
        "",
    };
    for (const std::string& text : texts) {
        Lines whole;
        splitLines(text, whole);
        for (const std::size_t piece : {1u, 2u, 3u, 7u, 4096u}) {
            SCOPED_TRACE(text.substr(0, 20) + " in pieces of " + std::to_string(piece));
            Lines pieces;
            LineSplitter splitter{pieces};
            for (std::size_t at = 0; at < text.size(); at += piece)
                splitter.append(std::string_view{text}.substr(at, piece));
            splitter.finish();
            EXPECT_EQ(pieces.seen, whole.seen);
        }
    }
}

TEST(LineSplitterTest, AReadStraightIntoItsBufferCutsTheSameLines) {
    const std::string text = "first\r\nsecond line\n\nthird";
    Lines read;
    LineSplitter splitter{read};
    for (std::size_t at = 0; at < text.size(); at += 5) {
        const std::span<char> room = splitter.room();
        const std::string_view piece = std::string_view{text}.substr(at, 5);
        ASSERT_GE(room.size(), piece.size());
        std::copy(piece.begin(), piece.end(), room.begin());
        splitter.filled(piece.size());
    }
    splitter.finish();
    EXPECT_EQ(read.seen,
              (std::vector<std::string>{"first", "\r\n", "second line", "\n\n", "third", ""}));
}

// A sink that needs only the first bytes of long lines, as a save replacing a large value does:
// those bytes and the line break come out as they stand, wherever the pieces cut the line.
TEST(LineSplitterTest, ALongLineBeyondWhatTheSinkNeedsIsDroppedUpToItsBreak) {
    class Heads : public Lines {
    public:
        std::size_t needed(std::string_view start) override {
            ++asked;
            return start.starts_with("K") ? 3 : std::string_view::npos;
        }
        int asked = 0;
    };
    const std::string value(3'000'000, 'v');
    const std::string text = "[DATA]\r\nK0=" + value + "\r\n\r\nX=" + value + "\nK1=" + value;
    for (const std::size_t piece : {1000u, 65536u, 5'000'000u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Heads heads;
        LineSplitter splitter{heads};
        for (std::size_t at = 0; at < text.size(); at += piece)
            splitter.append(std::string_view{text}.substr(at, piece));
        splitter.finish();
        EXPECT_EQ(heads.seen, (std::vector<std::string>{"[DATA]", "\r\n", "K0=", "\r\n\r\n",
                                                        "X=" + value, "\n", "K1=", ""}));
        EXPECT_EQ(heads.asked, 3) << "once for each long line";
    }
}

}  // namespace
}  // namespace harumo
