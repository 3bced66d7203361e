#include "store/history_file.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/fill_in.h"
#include "store/ini_profile.h"
#include "store/out_of_memory.h"
#include "store/patient_read.h"
#include "store/slot_value.h"
#include "store/store_wording.h"
#include "store/temporary_files.h"
#include "store/text_file.h"

namespace harumo {

namespace {

constexpr std::string_view LINE_BREAK = "\r\n";
constexpr std::size_t EARLIER_KEYS = EARLIER_TEXTS_PER_SLOT * SLOT_COUNT;

struct KindWord {
    ChangeKind kind;
    std::string_view word;
};
constexpr std::array<KindWord, 8> KIND_WORDS = {{
    {ChangeKind::Paste, "paste"},
    {ChangeKind::Edit, "edit"},
    {ChangeKind::Clear, "clear"},
    {ChangeKind::Drop, "drop"},
    {ChangeKind::Move, "move"},
    {ChangeKind::Lock, "lock"},
    {ChangeKind::BringBack, "bring-back"},
    {ChangeKind::Outside, "outside"},
}};

std::string_view wordOf(ChangeKind kind) {
    for (const KindWord& entry : KIND_WORDS) {
        if (entry.kind == kind) {
            return entry.word;
        }
    }
    return "paste";
}

std::optional<ChangeKind> kindOf(std::string_view word) {
    for (const KindWord& entry : KIND_WORDS) {
        if (entry.word == word) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

// "K3" and the like: a slot number of date.ini.
std::optional<SlotIndex> slotOf(std::string_view key) {
    if (key.size() < 2 || key.front() != 'K') {
        return std::nullopt;
    }
    SlotIndex n = 0;
    const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
    if (error != std::errc{} || end != key.data() + key.size() || n < 0 || n >= SLOT_COUNT) {
        return std::nullopt;
    }
    return n;
}

std::string slotKey(SlotIndex n) {
    return "K" + std::to_string(n);
}

// The names the file may hold, made once: the reader and writer take views of them.
struct Names {
    std::vector<std::string> earlierKeys;  // E1 ...
    std::vector<std::string> stepKeys;     // Change, Slot, K0Before, K0After, ...
    std::vector<std::string> sectionNames;
    std::vector<std::string_view> earlierKeyViews;
    std::vector<std::string_view> stepKeyViews;
    std::vector<IniSection> sections;  // EARLIER, UNDO1.., REDO1..

    Names() {
        for (std::size_t e = 1; e <= EARLIER_KEYS; ++e) {
            earlierKeys.push_back("E" + std::to_string(e));
        }
        stepKeys = {"Change", "Slot"};
        for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
            stepKeys.push_back(slotKey(n) + "Before");
            stepKeys.push_back(slotKey(n) + "After");
        }
        sectionNames.emplace_back("EARLIER");
        for (std::string_view stack : {"UNDO", "REDO"}) {
            for (std::size_t s = 1; s <= HISTORY_STEPS; ++s) {
                sectionNames.push_back(std::string{stack} + std::to_string(s));
            }
        }
        earlierKeyViews.assign(earlierKeys.begin(), earlierKeys.end());
        stepKeyViews.assign(stepKeys.begin(), stepKeys.end());
        sections.push_back(IniSection{sectionNames[0], earlierKeyViews});
        for (std::size_t s = 1; s < sectionNames.size(); ++s) {
            sections.push_back(IniSection{sectionNames[s], stepKeyViews});
        }
    }
};

const Names& names() {
    static const Names made;
    return made;
}

constexpr std::size_t CHANGE_KEY = 0;
constexpr std::size_t SLOT_KEY = 1;

// A text as date.ini writes it, without the flag in front.
void appendTextValue(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    appendSlotValue(out, LockState::Unlocked, text);
    out.erase(start, flagOf(LockState::Unlocked).size());
}

Slot slotFrom(std::string_view value, const NarrowCodec& codec) {
    if (std::optional<Slot> slot = slotFromUtf8Value(value)) {
        return std::move(*slot);
    }
    return slotFromValue(codec.toUtf8(value));
}

SlotContent contentFrom(std::string_view value, const NarrowCodec& codec) {
    Slot slot = slotFrom(value, codec);
    return SlotContent{std::make_shared<const std::string>(std::move(slot.text)), slot.lock};
}

// "K3 text".
std::optional<BoardHistory::Earlier> earlierFrom(std::string_view value, const NarrowCodec& codec) {
    const std::size_t space = value.find(' ');
    if (space == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<SlotIndex> n = slotOf(value.substr(0, space));
    if (!n) {
        return std::nullopt;
    }
    std::string flagged{flagOf(LockState::Unlocked)};
    flagged += value.substr(space + 1);
    Slot slot = slotFrom(flagged, codec);
    return BoardHistory::Earlier{*n, std::make_shared<const std::string>(std::move(slot.text))};
}

// What one step's section held, until the whole file is read.
struct StepRead {
    std::optional<ChangeKind> kind;
    std::optional<SlotIndex> slot;
    std::array<std::optional<SlotContent>, SLOT_COUNT> before;
    std::array<std::optional<SlotContent>, SLOT_COUNT> after;

    std::optional<HistoryStep> step() const {
        if (!kind || !slot) {
            return std::nullopt;
        }
        HistoryStep made{*kind, *slot, {}};
        for (std::size_t n = 0; n < before.size(); ++n) {
            if (before[n] && after[n]) {
                made.add(static_cast<SlotIndex>(n), *before[n], *after[n]);
            }
        }
        if (made.changes.empty()) {
            return std::nullopt;
        }
        return made;
    }
};

struct HistoryRead {
    std::vector<std::optional<BoardHistory::Earlier>> earlier =
        std::vector<std::optional<BoardHistory::Earlier>>(EARLIER_KEYS);
    std::vector<StepRead> steps = std::vector<StepRead>(2 * HISTORY_STEPS);

    void take(std::size_t section, std::size_t key, std::string_view value,
              const NarrowCodec& codec) {
        if (section == 0) {
            earlier[key] = earlierFrom(value, codec);
            return;
        }
        StepRead& step = steps[section - 1];
        if (key == CHANGE_KEY) {
            step.kind = kindOf(value);
        } else if (key == SLOT_KEY) {
            step.slot = slotOf(value);
        } else {
            const std::size_t n = (key - 2) / 2;
            ((key - 2) % 2 == 0 ? step.before : step.after)[n] = contentFrom(value, codec);
        }
    }

    void restoreInto(BoardHistory& history) const {
        std::deque<BoardHistory::Earlier> texts;
        for (const auto& kept : earlier) {
            if (kept) {
                texts.push_back(*kept);
            }
        }
        std::deque<HistoryStep> undo;
        std::deque<HistoryStep> redo;
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (std::optional<HistoryStep> step = steps[s].step()) {
                (s < HISTORY_STEPS ? undo : redo).push_back(std::move(*step));
            }
        }
        history.restore(std::move(undo), std::move(redo), std::move(texts));
    }
};

class HistoryWriter {
public:
    explicit HistoryWriter(TextFileWriter& out) : out_{out} {}

    void write(const BoardHistory& history) {
        line("; harumo's earlier texts of each slot and the changes that Undo and Redo take back.");
        line("; Texts are written as in the slot file. harumo writes this file anew at each save.");
        section("EARLIER");
        std::size_t e = 0;
        for (const BoardHistory::Earlier& earlier : history.earlier()) {
            value_ = slotKey(earlier.slot) + ' ';
            appendTextValue(value_, *earlier.text);
            key(names().earlierKeys[e++]);
        }
        steps("UNDO", history.undoSteps());
        steps("REDO", history.redoSteps());
    }

private:
    void steps(std::string_view stack, const std::deque<HistoryStep>& steps) {
        std::size_t s = 0;
        for (const HistoryStep& step : steps) {
            section(std::string{stack} + std::to_string(++s));
            value_ = wordOf(step.kind);
            key("Change");
            value_ = slotKey(step.slot);
            key("Slot");
            for (const SlotChange& change : step.changes) {
                value_.clear();
                appendSlotValue(value_, change.before.lock, *change.before.text);
                key(slotKey(change.slot) + "Before");
                value_.clear();
                appendSlotValue(value_, change.after.lock, *change.after.text);
                key(slotKey(change.slot) + "After");
            }
        }
    }

    void line(std::string_view text) {
        out_.put(text);
        out_.put(LINE_BREAK);
    }
    void section(std::string_view name) {
        out_.put("[");
        out_.put(name);
        line("]");
    }
    void key(std::string_view name) {
        out_.put(name);
        out_.put("=");
        line(value_);
    }

    TextFileWriter& out_;
    std::string value_;
};

}  // namespace

std::filesystem::path historyPathOf(const std::filesystem::path& slotFile) {
    std::filesystem::path history = slotFile;
    const std::filesystem::path extension = slotFile.extension();
    history.replace_filename(slotFile.stem().string() + ".history" +
                             (extension.empty() ? std::string{".ini"} : extension.string()));
    return history;
}

HistoryFile::HistoryFile(std::filesystem::path path, MissingFolder missingFolder,
                         const NarrowCodec& codec)
    : path_{std::move(path)},
      missingFolder_{missingFolder},
      codec_{&codec},
      pause_{sleepingPause()},
      seen_{path_} {
}

Result HistoryFile::removeLeftoverTemporaries() const {
    return harumo::removeLeftoverTemporaries(path_);
}

// A history too big for memory is one that could not be read: reported, and never replaced.
FileRead HistoryFile::readInto(BoardHistory& history) const {
    FileRead file{FileRead::Outcome::Failed, {}};
    const Result done = orOutOfMemory(
        [&] {
            file = readPatiently(
                [&] {
                    HistoryRead read;
                    IniReader ini{names().sections,
                                  [&](std::size_t section, std::size_t key, const IniValue& found) {
                                      read.take(section, key, found.value, *codec_);
                                  }};
                    TextFileReader reader{ini};
                    FileRead attempt = readFilePieces(path_, reader);
                    if (attempt.outcome != FileRead::Outcome::Failed) {
                        reader.finish();
                        read.restoreInto(history);
                    }
                    return attempt;
                },
                pause_);
            return Result::success();
        },
        fillIn(storeWording().noMemoryToRead, {displayPath(path_)}));
    if (!done.ok()) {
        file = FileRead{FileRead::Outcome::Failed, done.reason()};
    }
    if (file.outcome != FileRead::Outcome::Read) {
        history.clear();
    }
    return file;
}

HistoryFileRead HistoryFile::readOutside() const {
    HistoryFileRead read;
    read.identity = fileIdentityOf(path_);
    const FileRead file = readInto(read.history);
    read.outcome = file.outcome;
    read.reason = file.reason;
    read.still = read.identity.has_value() && stillTheSame(path_, read.identity);
    return read;
}

Result HistoryFile::load(BoardHistory& history) {
    HistoryFileRead read = readOutside();
    history = read.history;
    see(read, storeWording().notReplacingUnread);
    return read.outcome == FileRead::Outcome::Failed ? Result::failure(read.reason)
                                                     : Result::success();
}

void HistoryFile::takeIn(const HistoryFileRead& read) {
    see(read, storeWording().notReplacingChanged);
}

void HistoryFile::see(const HistoryFileRead& read, const std::string& refusal) {
    seen_.saw(read.identity);
    changedOutside_ = false;
    if (read.outcome == FileRead::Outcome::Failed) {
        refusal_ = fillIn(refusal, {displayPath(path_), read.reason});
        return;
    }
    refusal_.clear();
}

bool HistoryFile::holds(const BoardHistory& history) const {
    return refusal_.empty() && written_ && *written_ == history &&
           stillTheSame(path_, writtenFile_);
}

Result HistoryFile::save(const BoardHistory& history) {
    if (!refusal_.empty()) {
        return Result::failure(refusal_);
    }
    if (holds(history)) {
        changedOutside_ = false;
        return Result::success();
    }
    written_.reset();
    if (missingFolder_ == MissingFolder::Create) {
        if (Result folder = ensureFolderOf(path_); !folder.ok()) {
            return folder;
        }
    }
    const std::string outOfMemory = fillIn(storeWording().noMemoryToSave, {displayPath(path_)});
    Result saved = replaceFile(
        path_,
        [&](const ByteSink& sink) {
            return orOutOfMemory(
                [&] {
                    TextFileWriter out{sink};
                    out.start(TextEncoding::Bytes, {});
                    HistoryWriter{out}.write(history);
                    static_cast<void>(out.finish());  // a failed write is the sink owner's
                    return Result::success();
                },
                outOfMemory);
        },
        [&](const std::filesystem::path& temporary) {
            // A version another program wrote meanwhile is merged first, never replaced unseen.
            changedOutside_ = seen_.changedSince();
            if (changedOutside_) {
                return Result::failure(fillIn(storeWording().changedOutside, {displayPath(path_)}));
            }
            seen_.aboutToReplace(temporary);
            return Result::success();
        });
    if (saved.ok()) {
        writtenFile_ = seen_.replaced();
        written_ = history;
    }
    return saved;
}

}  // namespace harumo
