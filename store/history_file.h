#pragma once

#include <filesystem>
#include <string>

#include "store/board_history.h"
#include "store/narrow_codec.h"
#include "store/result.h"
#include "store/slot_file_location.h"

namespace harumo {

// The history of the slots in slotFile lives beside it: "date.ini" keeps its history in
// "date.history.ini".
std::filesystem::path historyPathOf(const std::filesystem::path& slotFile);

// The history as an INI file a person can read, in UTF-8, each text written as date.ini writes
// it:
//   [EARLIER]   E1, E2, ... oldest first, each "K<slot> " and the text
//   [UNDO1] ... oldest first; [REDO1] ... the next to redo last
//     Change=paste, Slot=K<slot>, and K<n>Before / K<n>After per slot changed (flag and text)
// It is the program's own: each save writes it whole, with the slot file's care (temporary file,
// flush, rename; links followed, owner and mode kept). What it cannot read it leaves out.
class HistoryFile {
public:
    explicit HistoryFile(std::filesystem::path path,
                         MissingFolder missingFolder = MissingFolder::Report,
                         const NarrowCodec& codec = platformCodec());

    Result removeLeftoverTemporaries() const;
    // A missing file is an empty history. One that exists but cannot be read leaves the history
    // empty, is reported, and later saves refuse to overwrite it.
    Result load(BoardHistory& history);
    Result save(const BoardHistory& history) const;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    MissingFolder missingFolder_;
    const NarrowCodec* codec_;
    std::string refusal_;
};

}  // namespace harumo
