#include "store/line_splitter.h"

#include <algorithm>
#include <cstring>

#include "store/byte_scan.h"

namespace harumo {

namespace {

// A small file costs a small buffer; a large one is read a few megabytes at a time, and the buffer
// grows past that only for a longer line.
constexpr std::size_t FIRST_BYTES = std::size_t{1} << 16;
constexpr std::size_t READ_BYTES = std::size_t{1} << 22;
// A line this long is one the sink may not need whole: a value about to be replaced.
constexpr std::size_t LONG_LINE_BYTES = std::size_t{1} << 20;

}  // namespace

std::span<char> LineSplitter::room() {
    if (begin_ > 0) {
        // Only the line being cut moves: the bytes before it were handed on.
        const std::size_t waitingBytes = end_ - begin_;
        std::memmove(buffer_.get(), buffer_.get() + begin_, waitingBytes);
        scan_ -= begin_;
        end_ = waitingBytes;
        begin_ = 0;
    }
    if (capacity_ - end_ < std::min(capacity_, READ_BYTES) / 2 || capacity_ == end_) {
        const std::size_t grown = std::max({capacity_ * 2, end_ + FIRST_BYTES, FIRST_BYTES});
        auto bigger = std::make_unique_for_overwrite<char[]>(grown);
        if (end_ > 0)
            std::memcpy(bigger.get(), buffer_.get(), end_);
        buffer_ = std::move(bigger);
        capacity_ = grown;
    }
    // A read no larger than READ_BYTES: what it brings past a long line's end is moved to the
    // front at the next refill, so the room of a buffer grown for a long line would cost a copy
    // of most of the next line.
    return {buffer_.get() + end_, std::min(capacity_ - end_, READ_BYTES)};
}

void LineSplitter::filled(std::size_t bytes) {
    end_ += bytes;
    cutLines(false);
}

void LineSplitter::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::span<char> space = room();
        const std::size_t n = std::min(space.size(), bytes.size());
        std::memcpy(space.data(), bytes.data(), n);
        bytes.remove_prefix(n);
        filled(n);
    }
}

void LineSplitter::finish() {
    cutLines(true);
    if (begin_ < end_ || dropping_)
        sink_->line({buffer_.get() + begin_, end_ - begin_}, {});
    begin_ = scan_ = end_ = 0;
    asked_ = dropping_ = false;
}

void LineSplitter::askWhatIsNeeded() {
    asked_ = true;
    const std::size_t has = end_ - begin_;
    const std::size_t needed = sink_->needed({buffer_.get() + begin_, has});
    if (needed < has) {
        end_ = scan_ = begin_ + needed;
        dropping_ = true;
    }
}

// A line is handed on once the run of breaks after it is over, which the next byte, or the end,
// shows.
void LineSplitter::cutLines(bool atEnd) {
    while (scan_ < end_) {
        const std::string_view text{buffer_.get(), end_};
        const std::size_t at = findLineBreak(text, scan_);
        if (dropping_) {
            // What came after the part the sink needs, up to the break, goes.
            std::memmove(buffer_.get() + scan_, buffer_.get() + at, end_ - at);
            end_ -= at - scan_;
            if (scan_ == end_)
                return;
            dropping_ = false;
            continue;
        }
        if (at == end_) {
            scan_ = end_;
            if (!asked_ && end_ - begin_ >= LONG_LINE_BYTES)
                askWhatIsNeeded();
            return;
        }
        std::size_t after = at;
        while (after < end_ && isLineBreakByte(text[after]))
            ++after;
        if (after == end_ && !atEnd) {
            scan_ = at;  // the run may go on in the next piece
            return;
        }
        sink_->line(text.substr(begin_, at - begin_), text.substr(at, after - at));
        begin_ = scan_ = after;
        asked_ = false;
    }
}

}  // namespace harumo
