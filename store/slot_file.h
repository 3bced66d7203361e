#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "store/file_identity.h"
#include "store/file_io.h"
#include "store/kept_file.h"
#include "store/narrow_codec.h"
#include "store/patient_read.h"
#include "store/result.h"
#include "store/seen_file.h"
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

// What the slot file held when it was read, and which version of the file that was.
// What section KEYS of the file says, as written: keys Show (the desktop key) and PasteBack. The
// program only reads it; a save leaves it as it is, as every section it does not write.
struct KeysSection {
    std::optional<std::string> show = std::nullopt;
    std::optional<std::string> pasteBack = std::nullopt;
    bool operator==(const KeysSection&) const = default;
};

struct SlotFileVersion {
    SlotBoard board;
    std::optional<WindowPosition> position;
    KeysSection keys;
    std::optional<FileIdentity> identity;  // taken before the read
    KeptFile kept;
};

// The slot file as another program left it.
struct SlotFileRead {
    FileRead::Outcome outcome = FileRead::Outcome::Missing;
    std::string reason;       // Failed only
    SlotFileVersion version;  // Read only
    // The file was the same before and after the read. One that another program is still
    // writing, part by part, is read again once it has been left alone.
    bool still = true;

    static SlotFileRead failed(std::string why);
};

// "date.ini": section DATA, keys K0..K19, value = lock flag + text with line breaks escaped.
// Read once at start, written once at close. Every other byte of the file is left as it was: a
// save writes the lines it kept from the last load or save around the new values while the file
// is still the one it read or wrote then, and reads it again when anything else has written it.
class SlotFile {
public:
    // How the file is read again after a failure that may pass (another program holds it).
    using Pause = ReadPause;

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

    // At start, once it is sure that this program runs: the file is read on a thread of its own,
    // by every rule of loadSlots, while the window is made, and the next loadSlots takes that
    // read instead of reading the file itself. A loadSlots after that one reads anew. A file
    // smaller than READ_AHEAD_FROM_BYTES, or none, is left to the load: its read takes less than
    // starting the thread, which under Windows also holds about a mebibyte of memory.
    void readAhead();
    static constexpr std::uintmax_t READ_AHEAD_FROM_BYTES = std::uintmax_t{256} * 1024;
    // Whether a read ahead runs, or is done, for the next loadSlots to take.
    bool readsAhead() const { return ahead_.valid(); }

    // Writes all twenty keys atomically (temporary file, flush, rename over the old one), and the
    // window's position when one is given; without one, a position in the file stays as it is.
    // Fails, saying why, when the file could not be read at load or is read-only.
    Result saveSlots(const SlotBoard& board,
                     const std::optional<WindowPosition>& position = std::nullopt);

    // The position the last load found, or the last save wrote: none when the file has no
    // whole, readable one.
    const std::optional<WindowPosition>& windowPosition() const { return windowPosition_; }
    // Section KEYS as the last load found it.
    const KeysSection& keysSection() const { return keys_; }

    // Other programs may change the file while this one runs (a synchronising client, an
    // editor). A save never replaces a version of the file that this program has not seen: it
    // fails instead, and changedOutside() says why, until the new version is read and merged.
    //
    // The file as it is now, read by every rule of loadSlots; changes nothing here, so it may
    // run on another thread while no save runs.
    SlotFileRead readOutside() const;
    // Whether the file is no longer the version this program last read or wrote. A file that
    // has gone is no change: the next save writes it again.
    bool changedSinceSeen() const;
    // The board of that version: what both sides of a merge started from.
    const SlotBoard& seenBoard() const { return seenBoard_; }
    // A version read by readOutside, once merged, is the one seen.
    void takeIn(SlotFileVersion version);
    // Whether board is, by content, the version that takeIn last took: the other program wrote
    // the same again, as one does that keeps its own text against ours, as ours is kept against
    // its. Writing ours back once more would only start the same round again.
    bool repeatsLastTakenIn(const SlotBoard& board) const {
        return lastTakenIn_ && *lastTakenIn_ == board;
    }
    // The last save failed because the file had changed since it was seen.
    bool changedOutside() const { return changedOutside_; }

    const std::filesystem::path& path() const { return path_; }
    MissingFolder missingFolder() const { return missingFolder_; }
    // Saves fail because the file could not be read at the last load. No retry of the save can
    // succeed then, only a load that reads the file: replacing it would lose what it holds.
    bool savingRefused() const { return !refusal_.empty(); }

private:
    // Tests wait for a held file without the clock.
    friend struct SlotFilePause;

    // A read as loadSlots makes it, before it changes anything here.
    struct LoadRead {
        Result loaded;
        SlotFileVersion version;
    };
    LoadRead readForLoad() const;
    FileRead readVersion(SlotFileVersion& into) const;
    enum class ValueStreams { Allowed, None };
    FileRead readOnce(SlotFileVersion& into, std::array<std::optional<int>, 2>& corner,
                      ValueStreams streams, bool& streamFailed) const;
    void see(SlotFileVersion version);
    Result stillSeen(const std::filesystem::path& temporary);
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
    KeysSection keys_;
    KeptFile kept_;
    // The version last read or written: what the file held, and which file that was. None
    // before the first load or save, when there is nothing to compare with.
    SlotBoard seenBoard_;
    SeenFile seen_;
    bool changedOutside_ = false;
    std::future<LoadRead> ahead_;  // valid from readAhead until the load that takes it
    std::optional<SlotBoard> lastTakenIn_;
};

}  // namespace harumo
