#include "store/slot_value_stream.h"

#include <algorithm>
#include <utility>

#include "store/byte_scan.h"
#include "store/slot_value.h"
#include "store/utf8.h"

namespace harumo {

namespace {

// The longest flag (a four-byte character) and the marker that keeps the spaces after it.
constexpr std::size_t HEAD_BYTES = 4 + SPACE_MARKER.size();

}  // namespace

SlotValueStream::SlotValueStream(std::size_t likelyBytes, std::size_t atMostBytes,
                                 PageWarmer* warmer)
    : text_{slot_.text, LineBreakBytes::EndTheText, likelyBytes, atMostBytes, warmer} {
}

std::size_t SlotValueStream::take(std::string_view bytes) {
    std::size_t pos = 0;
    if (invalid_) {
        pos = findLineBreak(bytes, 0);
        taken_ += pos;
        return pos;
    }
    if (stage_ == Stage::Head) {
        while (pos < bytes.size() && head_.size() < HEAD_BYTES) {
            if (isLineBreakByte(bytes[pos])) {
                taken_ += pos;
                return pos;
            }
            head_ += bytes[pos++];
        }
        if (head_.size() < HEAD_BYTES) {
            taken_ += pos;
            return pos;
        }
        startText();
    }
    if (stage_ == Stage::Spaces) {
        while (pos < bytes.size() && bytes[pos] == ' ')
            ++pos;
        if (pos < bytes.size())
            stage_ = Stage::Text;
    }
    if (stage_ == Stage::Text && pos < bytes.size())
        pos += text_.take(bytes.substr(pos));
    taken_ += pos;
    return pos;
}

// What slotFromUtf8Value does at the start of a value, on its first bytes: the head holds no line
// break, so the text takes all of what is left of it.
void SlotValueStream::startText() {
    std::string_view rest = head_;
    stage_ = Stage::Text;
    if (!rest.empty() && rest.front() != '\0') {
        const CodePoint flag = codePointAt(rest, 0);
        if (!flag.valid) {
            invalid_ = true;
            return;
        }
        slot_.lock = stateFromFlag(rest.substr(0, flag.length));
        rest.remove_prefix(flag.length);
        if (rest.starts_with(SPACE_MARKER)) {
            rest.remove_prefix(SPACE_MARKER.size());
        } else {
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            if (rest.empty())
                stage_ = Stage::Spaces;
        }
    }
    static_cast<void>(text_.take(rest));
    head_.clear();
}

void SlotValueStream::end() {
    if (stage_ == Stage::Head)
        startText();
    if (!text_.finish())
        invalid_ = true;
}

std::optional<Slot> SlotValueStream::slot() && {
    if (invalid_)
        return std::nullopt;
    return std::move(slot_);
}

}  // namespace harumo
