#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "store/file_io.h"
#include "store/kept_file.h"
#include "store/narrow_codec.h"
#include "store/result.h"
#include "store/slot_board.h"
#include "store/slot_file_location.h"

namespace harumo {

// Where the window's top-left corner was, in pixels at 96 dpi on the virtual screen (negative on a
// monitor left of or above the primary one). Kept in section WINDOW, keys Left and Top.
struct WindowPosition {
    int left = 0;
    int top = 0;
    bool operator==(const WindowPosition&) const = default;
};

// "date.ini": section DATA, keys K0..K19, value = lock flag + text with line breaks escaped.
// Read once at start, written once at close. Every other byte of the file is left as it was: a
// save writes the lines it kept from the last load or save around the new values while the file
// is still the one it read or wrote then, and reads it again when anything else has written it.
class SlotFile {
public:
    // How the file is read again after a failure that may pass (another program holds it).
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // A folder that is missing at a save is reported, not made.
    explicit SlotFile(std::filesystem::path path, const NarrowCodec& codec = platformCodec());
    explicit SlotFile(SlotFileLocation location, const NarrowCodec& codec = platformCodec());

    // At start, before loadSlots: the temporary files of saves of this program that were cut off
    // (killed, power lost) are removed from beside the file. A leftover that stays (another
    // program holds it) is tried again at the next start.
    Result removeLeftoverTemporaries() const;

    // A missing file is no error: the board is left empty. A file that exists but cannot be read
    // is reported, the board is left empty, and later saves refuse to overwrite it. A file held
    // by another program is read again for about two seconds before that. Calling it again is how
    // the user's "try again" reads the file anew.
    Result loadSlots(SlotBoard& board);

    // Writes all twenty keys atomically (temporary file, flush, rename over the old one), and the
    // window's position when one is given; without one, a position in the file stays as it is.
    // Fails, saying why, when the file could not be read at load or is read-only.
    Result saveSlots(const SlotBoard& board,
                     const std::optional<WindowPosition>& position = std::nullopt);

    // The position the last load found: none when the file has no whole, readable one.
    const std::optional<WindowPosition>& windowPosition() const { return windowPosition_; }

    const std::filesystem::path& path() const { return path_; }
    MissingFolder missingFolder() const { return missingFolder_; }
    // Saves fail because the file could not be read at the last load. No retry of the save can
    // succeed then, only a load that reads the file: replacing it would lose what it holds.
    bool savingRefused() const { return !refusal_.empty(); }

    void setPause(Pause pause) { pause_ = std::move(pause); }

private:
    Result loadFromFile(SlotBoard& board);
    Result writeFile(const SlotBoard& board, const std::optional<WindowPosition>& position,
                     const ByteSink& sink, KeptFile& written) const;
    FileRead writeOverOld(const SlotBoard& board, const std::optional<WindowPosition>& position,
                          const ByteSink& sink, KeptFile& written) const;
    Result refuseSaving(const std::string& reason);
    FileRead readPatiently(const std::function<FileRead()>& attempt) const;

    std::filesystem::path path_;
    MissingFolder missingFolder_;
    const NarrowCodec* codec_;
    Pause pause_;
    std::string refusal_;  // why saving must not touch the file; empty when it may
    std::optional<WindowPosition> windowPosition_;
    KeptFile kept_;
};

// CR LF -> "@[CRLF]", lone LF -> "@[LF]", lone CR -> "@[CR]", an "@" that would start one of
// these (or "@[@]" itself) -> "@[@]", and back.
std::string encodeLineBreaks(std::string_view text);
std::string decodeLineBreaks(std::string_view stored);

}  // namespace harumo
