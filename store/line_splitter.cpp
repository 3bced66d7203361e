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
// A streamed line is read a little at a time, so that its stream finds the bytes in the cache.
constexpr std::size_t STREAM_READ_BYTES = std::size_t{1} << 18;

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
    return {buffer_.get() + end_,
            std::min(capacity_ - end_, stream_ ? STREAM_READ_BYTES : READ_BYTES)};
}

void LineSplitter::filled(std::size_t bytes) {
    end_ += bytes;
    received_ += bytes;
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
    if (stream_) {
        stream_->end();
        stream_ = nullptr;
        sink_->streamedLine(head_, {});
    } else if (begin_ < end_ || dropping_) {
        handOn({buffer_.get() + begin_, end_ - begin_}, {});
    }
    begin_ = scan_ = end_ = 0;
    asked_ = dropping_ = streamEnded_ = false;
    head_.clear();
}

// A stream is asked for first: a line that goes to one is never held here.
void LineSplitter::askWhatIsNeeded() {
    asked_ = true;
    const std::size_t has = end_ - begin_;
    const std::string_view start{buffer_.get() + begin_, has};
    const std::uint64_t unread = expected_ > received_ ? expected_ - received_ : 0;
    const StreamedLine streamed =
        sink_->streamed(start, expected_ > 0 ? has + static_cast<std::size_t>(unread) : 0);
    if (streamed.stream) {
        stream_ = streamed.stream;
        head_.assign(start.substr(0, streamed.from));
        scan_ = begin_ + std::min(streamed.from, has);
        return;
    }
    const std::size_t needed = sink_->needed(start);
    if (needed < has) {
        end_ = scan_ = begin_ + needed;
        dropping_ = true;
    }
}

// Hands what arrived of the streamed line to its stream: true when the line ended there, at
// scan_, where its break begins.
bool LineSplitter::streamLine() {
    const std::size_t arrived = end_ - scan_;
    const std::size_t taken = stream_->take({buffer_.get() + scan_, arrived});
    if (taken >= arrived) {
        begin_ = scan_ = end_;  // nothing of the line is kept
        return false;
    }
    stream_->end();
    stream_ = nullptr;
    streamEnded_ = true;
    begin_ = scan_ = scan_ + taken;
    return true;
}

void LineSplitter::handOn(std::string_view content, std::string_view lineBreak) {
    if (!streamEnded_) {
        sink_->line(content, lineBreak);
        return;
    }
    streamEnded_ = false;
    sink_->streamedLine(head_, lineBreak);
    head_.clear();
}

// A line is handed on once the run of breaks after it is over, which the next byte, or the end,
// shows.
void LineSplitter::cutLines(bool atEnd) {
    while (scan_ < end_) {
        if (stream_ && !streamLine())
            return;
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
            if (!stream_)
                return;
            continue;
        }
        std::size_t after = at;
        while (after < end_ && isLineBreakByte(text[after]))
            ++after;
        if (after == end_ && !atEnd) {
            scan_ = at;  // the run may go on in the next piece
            return;
        }
        handOn(text.substr(begin_, at - begin_), text.substr(at, after - at));
        begin_ = scan_ = after;
        asked_ = false;
    }
}

}  // namespace harumo
