#pragma once

#include <filesystem>
#include <string>

#include "store/narrow_codec.h"
#include "store/result.h"
#include "store/slot_board.h"

namespace harumo {

// "date.ini": section DATA, keys K0..K19, value = lock flag + text with line breaks escaped.
// Read once at start, written once at close. Every other byte of the file is left as it was.
class SlotFile {
public:
    explicit SlotFile(std::filesystem::path path, const NarrowCodec& codec = platformCodec());

    // A missing file is no error: the board is left empty. A file that exists but cannot be read
    // is reported, the board is left empty, and later saves refuse to overwrite it.
    Result loadSlots(SlotBoard& board);

    // Writes all twenty keys atomically (temporary file, flush, rename over the old one). Fails,
    // saying why, when the file could not be read at load or is read-only.
    Result saveSlots(const SlotBoard& board);

    const std::filesystem::path& path() const { return path_; }

private:
    Result loadFromFile(SlotBoard& board);
    Result saveToFile(const SlotBoard& board);
    Result refuseSaving(const std::string& reason);

    std::filesystem::path path_;
    const NarrowCodec* codec_;
    std::string refusal_;  // why saving must not touch the file; empty when it may
};

// CR LF -> "@[CRLF]", lone LF -> "@[LF]", lone CR -> "@[CR]", and back.
std::string encodeLineBreaks(std::string_view text);
std::string decodeLineBreaks(std::string_view stored);

}  // namespace harumo
