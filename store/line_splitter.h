#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "store/file_io.h"

namespace harumo {

// Takes the bytes of one long line as they arrive, instead of the line whole.
class LineStream {
public:
    virtual ~LineStream() = default;
    // The next bytes of the line: how many of them belong to it, fewer than given at the CR or LF
    // that ends it. The view lasts only for the call.
    virtual std::size_t take(std::string_view bytes) = 0;
    virtual void end() = 0;  // once, when the line is over
    // The line cannot be taken after all: the read that it is part of may stop.
    virtual bool failed() const = 0;
};

// A stream for the rest of a line from its byte from on.
struct StreamedLine {
    LineStream* stream = nullptr;
    std::size_t from = 0;
};

// Takes the lines of a text in order. Both views last only for the call.
class LineSink {
public:
    virtual ~LineSink() = default;
    // content holds no CR or LF; lineBreak is the whole run of CR and LF after it, empty only on
    // the last line of a text that does not end in one.
    virtual void line(std::string_view content, std::string_view lineBreak) = 0;
    // Asked once of a line that has grown long, with its start, before it is handed on: how many
    // bytes of its content the sink needs. The rest is dropped as it arrives, and line() gets that
    // many. All of it (npos) unless the sink says otherwise.
    virtual std::size_t needed(std::string_view /*start*/) { return std::string_view::npos; }
    // Asked first, with the same start and how long the line can be at most (0 when that is not
    // known): a stream that takes the line's bytes from its byte from on, as they arrive, so that
    // they are never held whole. Once the line is over, streamedLine() is told its first bytes
    // and its line break instead of line() the line.
    virtual StreamedLine streamed(std::string_view /*start*/, std::size_t /*atMostBytes*/) {
        return {};
    }
    virtual void streamedLine(std::string_view /*head*/, std::string_view /*lineBreak*/) {}
};

// Cuts a text that arrives piece by piece into lines, as the profile functions do: any run of CR
// and LF ends a line. A file's bytes are read straight into its buffer, which holds only the line
// being cut, so a text of any size costs about its longest line.
class LineSplitter : public FilePieces {
public:
    explicit LineSplitter(LineSink& sink) : sink_{&sink} {}

    std::span<char> room() override;
    void filled(std::size_t bytes) override;  // hands on the lines that are whole
    void expect(std::uint64_t bytes) override { expected_ = bytes; }
    bool wantsMore() const override { return !stream_ || !stream_->failed(); }
    void append(std::string_view bytes);  // room and filled for bytes from elsewhere
    void finish();                        // hands on the last line

private:
    void cutLines(bool atEnd);
    bool streamLine();
    void askWhatIsNeeded();
    void handOn(std::string_view content, std::string_view lineBreak);

    LineSink* sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;         // where the line being cut starts
    std::size_t scan_ = 0;          // how far the search for its break has looked
    std::size_t end_ = 0;           // how far the buffer is filled
    bool asked_ = false;            // the sink said how much of the line being cut it needs
    bool dropping_ = false;         // and the line's bytes up to its break are not among them
    LineStream* stream_ = nullptr;  // takes the bytes of the line being cut
    std::string head_;              // of a streamed line, the bytes before its stream's
    bool streamEnded_ = false;      // the line being cut was streamed; its break follows
    std::uint64_t expected_ = 0;    // bytes of the whole text, when known
    std::uint64_t received_ = 0;
};

}  // namespace harumo
