#include "store/line_splitter.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "store/byte_scan.h"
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

// The text as a file of its size brings it to a splitter: in pieces of piece bytes.
void splitInPieces(std::string_view text, std::size_t piece, LineSink& sink) {
    LineSplitter splitter{sink};
    splitter.expect(text.size());
    for (std::size_t at = 0; at < text.size(); at += piece)
        splitter.append(text.substr(at, piece));
    splitter.finish();
}

// The search for a line's end goes a block of bytes at a time: a break at any place in or after a
// block, from any start, and one that comes only after non-ASCII bytes, is the one found.
TEST(LineSplitterTest, TheFirstBreakIsFoundWhereverItLiesInALongLine) {
    for (const char fill : {'a', '\xE3'}) {
        for (const char lineBreak : {'\r', '\n'}) {
            for (std::size_t at = 0; at < 150; ++at) {
                std::string text(200, fill);
                text[at] = lineBreak;
                text[at + 20] = lineBreak == '\r' ? '\n' : '\r';
                for (const std::size_t from : {std::size_t{0}, at / 2, at}) {
                    SCOPED_TRACE(testing::Message() << "break at " << at << ", from " << from);
                    EXPECT_EQ(findLineBreak(text, from), at);
                    EXPECT_EQ(findLineBreak(text.substr(0, at), from), at);
                }
                EXPECT_EQ(findLineBreak(text, at + 1), at + 20);
            }
        }
    }
    EXPECT_EQ(findLineBreak("abc", 3), 3u);
}

// Three long lines, the first two of them keys.
std::string longLines(const std::string& value) {
    return "[DATA]\r\nK0=" + value + "\r\n\r\nX=" + value + "\nK1=" + value;
}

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
            splitInPieces(text, piece, pieces);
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
    const std::string text = longLines(value);
    for (const std::size_t piece : {1000u, 65536u, 5'000'000u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Heads heads;
        splitInPieces(text, piece, heads);
        EXPECT_EQ(heads.seen, (std::vector<std::string>{"[DATA]", "\r\n", "K0=", "\r\n\r\n",
                                                        "X=" + value, "\n", "K1=", ""}));
        EXPECT_EQ(heads.asked, 3) << "once for each long line";
    }
}

// A sink that takes the values of long "K" lines as they arrive: each stream gets the bytes after
// the "=" up to the line's break, the sink the line's head and break, and no line is held whole.
TEST(LineSplitterTest, ALongLineThatTheSinkStreamsReachesItsStreamPieceByPiece) {
    class Stream : public LineStream {
    public:
        std::size_t take(std::string_view bytes) override {
            const std::size_t taken = std::min(bytes.find_first_of("\r\n"), bytes.size());
            bytes_.append(bytes.substr(0, taken));
            return taken;
        }
        void end() override { ++ends_; }
        bool failed() const override { return false; }
        std::string bytes_;
        int ends_ = 0;
    };
    class Streams : public Lines {
    public:
        StreamedLine streamed(std::string_view start, std::size_t atMostBytes) override {
            if (!start.starts_with("K"))
                return {};
            atMost.push_back(atMostBytes);
            return {&streams.emplace_back(), 3};
        }
        void streamedLine(std::string_view head, std::string_view lineBreak) override {
            seen.emplace_back(std::string{head} + "<streamed>");
            seen.emplace_back(lineBreak);
        }
        std::deque<Stream> streams;
        std::vector<std::size_t> atMost;
    };
    const std::string value(3'000'000, 'v');
    const std::string text = longLines(value);
    for (const std::size_t piece : {1000u, 65536u, 5'000'000u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        Streams sink;
        splitInPieces(text, piece, sink);
        EXPECT_EQ(sink.seen,
                  (std::vector<std::string>{"[DATA]", "\r\n", "K0=<streamed>", "\r\n\r\n",
                                            "X=" + value, "\n", "K1=<streamed>", ""}));
        ASSERT_EQ(sink.streams.size(), 2u);
        for (const Stream& stream : sink.streams) {
            EXPECT_EQ(stream.bytes_, value);
            EXPECT_EQ(stream.ends_, 1);
        }
        // How long a line can be: what has arrived of it and what the text has not brought yet.
        EXPECT_GE(sink.atMost[0], 3 + value.size());
        EXPECT_LE(sink.atMost[0], text.size() - 8);
        EXPECT_EQ(sink.atMost[1], 3 + value.size());
    }
}

}  // namespace
}  // namespace harumo
