#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/board_history.h"
#include "store/file_identity.h"
#include "store/file_io.h"
#include "store/narrow_codec.h"
#include "store/patient_read.h"
#include "store/result.h"
#include "store/seen_file.h"
#include "store/slot_file_location.h"

namespace harumo {

// The history of the slots in slotFile lives beside it: "date.ini" keeps its history in
// "date.history.ini".
std::filesystem::path historyPathOf(const std::filesystem::path& slotFile);

// The history file as another program left it.
struct HistoryFileRead {
    FileRead::Outcome outcome = FileRead::Outcome::Missing;
    std::string reason;                    // Failed only
    BoardHistory history;                  // Read only
    std::optional<FileIdentity> identity;  // taken before the read
    // The file was the same before and after the read: one still being written is read again
    // once it has been left alone.
    bool still = true;
};

// The history as an INI file a person can read, in UTF-8, each text written as date.ini writes
// it:
//   [EARLIER]   E1, E2, ... oldest first, each "K<slot> " and the text
//   [UNDO1] ... oldest first; [REDO1] ... the next to redo last
//     Change=paste, Slot=K<slot>, and K<n>Before / K<n>After per slot changed (flag and text)
// Each save writes it whole, with the slot file's care (temporary file, flush, rename; links
// followed, owner and mode kept). What it cannot read it leaves out. Another program may change
// it too (a synchronising client that keeps the slots of two machines): as with the slot file, a
// save never replaces a version that this program has not seen.
class HistoryFile {
public:
    explicit HistoryFile(std::filesystem::path path,
                         MissingFolder missingFolder = MissingFolder::Report,
                         const NarrowCodec& codec = platformCodec());

    Result removeLeftoverTemporaries() const;
    // A missing file is an empty history. A file held by another program is read again for a
    // moment, as the slot file is. One that exists but cannot be read leaves the history empty,
    // is reported, and saves refuse to overwrite it until a read of it succeeds.
    Result load(BoardHistory& history);
    // Fails without touching the file when it could not be read, or when another program changed
    // it since it was last read or written (changedOutside() then says so). A history the last
    // save wrote, to a file that has not changed since, is not written again: a save after the
    // window moved, or the close after the save of the last change.
    Result save(const BoardHistory& history);
    // Whether the file holds this history as the last save wrote it, so that save writes nothing.
    bool holds(const BoardHistory& history) const;

    // The file as it is now, by every rule of load; changes nothing here, so it may run on another
    // thread while no save runs.
    HistoryFileRead readOutside() const;
    bool changedSinceSeen() const { return seen_.changedSince(); }
    // A version read by readOutside, once merged, is the one seen: saving may replace it. One
    // that could not be read is refused, as at load, until a read of a later version succeeds.
    void takeIn(const HistoryFileRead& read);
    // The last save failed because the file had changed since it was seen.
    bool changedOutside() const { return changedOutside_; }
    // Saves fail because the file could not be read.
    bool savingRefused() const { return !refusal_.empty(); }

    const std::filesystem::path& path() const { return path_; }

private:
    friend struct SlotFilePause;

    FileRead readInto(BoardHistory& history) const;
    // The version read is the one seen; one that could not be read is refused in these words.
    void see(const HistoryFileRead& read, const std::string& refusal);

    std::filesystem::path path_;
    MissingFolder missingFolder_;
    const NarrowCodec* codec_;
    ReadPause pause_;
    std::string refusal_;
    SeenFile seen_;
    bool changedOutside_ = false;
    std::optional<BoardHistory> written_;      // shares its texts with the history it copies
    std::optional<FileIdentity> writtenFile_;  // the file that save made
};

}  // namespace harumo
