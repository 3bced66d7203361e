#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/line_splitter.h"
#include "store/slot_board.h"
#include "store/stored_text_decoder.h"

namespace harumo {

// A slot's value read as the bytes of its line arrive, straight into the slot's text, as
// slotFromUtf8Value reads it whole: the flag, the leading spaces or the marker that keeps them,
// then the text, decoded and checked in the same pass. A value that is not all valid UTF-8 gives
// no slot: the caller reads it again from its bytes, for the narrow code page.
//
// likelyBytes is room for the text reserved at once, atMostBytes how long the value can be at
// most (0 when that is not known).
class SlotValueStream : public LineStream {
public:
    SlotValueStream(std::size_t likelyBytes, std::size_t atMostBytes, PageWarmer* warmer = nullptr);
    SlotValueStream(const SlotValueStream&) = delete;
    SlotValueStream& operator=(const SlotValueStream&) = delete;

    std::size_t take(std::string_view bytes) override;
    void end() override;
    bool failed() const override { return invalid_ || text_.failed(); }

    // Once ended: the slot, or none when the value was not all valid UTF-8.
    std::optional<Slot> slot() &&;
    std::size_t bytesTaken() const { return taken_; }

private:
    enum class Stage { Head, Spaces, Text };
    void startText();

    Stage stage_ = Stage::Head;
    std::string head_;  // the value's first bytes, until what its flag is followed by is known
    Slot slot_;
    StoredTextDecoder text_;
    bool invalid_ = false;
    std::size_t taken_ = 0;
};

}  // namespace harumo
