#include "store/slot_file.h"

#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "store/display_path.h"
#include "store/file_identity.h"
#include "store/file_io.h"
#include "store/fill_in.h"
#include "store/ini_profile.h"
#include "store/line_splitter.h"
#include "store/out_of_memory.h"
#include "store/page_warmer.h"
#include "store/patient_read.h"
#include "store/slot_file_location.h"
#include "store/slot_value.h"
#include "store/slot_value_stream.h"
#include "store/store_wording.h"
#include "store/temporary_files.h"
#include "store/text_file.h"
#include "store/utf8.h"

namespace harumo {

namespace {

constexpr std::array<std::string_view, SLOT_COUNT> KEYS = {
    "K0",  "K1",  "K2",  "K3",  "K4",  "K5",  "K6",  "K7",  "K8",  "K9",
    "K10", "K11", "K12", "K13", "K14", "K15", "K16", "K17", "K18", "K19",
};
constexpr std::array<std::string_view, 2> WINDOW_KEYS = {"Left", "Top"};

// The slots first: a save without a position deals with them alone.
constexpr std::array<std::string_view, 2> KEYS_KEYS = {"Show", "PasteBack"};
constexpr std::size_t DATA_SECTION = 0;
// KEYS is only read: a save writes the first two.
constexpr std::size_t KEYS_SECTION = 2;
constexpr std::size_t WRITTEN_SECTIONS = 2;
const std::array<IniSection, 3> SECTIONS = {
    {{"DATA", KEYS}, {"WINDOW", WINDOW_KEYS}, {"KEYS", KEYS_KEYS}}};

// A whole decimal integer, blanks after it allowed; anything else (or out of range) is none.
std::optional<int> integerFrom(std::string_view value) {
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc{} || end != value.data() + value.size())
        return std::nullopt;
    return number;
}

// In a file of bytes, a line that is valid UTF-8 was written by this build and any other comes
// from a Windows system. A UTF-16 file holds text in any case.
Slot slotFrom(const IniValue& found, TextEncoding encoding, const NarrowCodec& codec) {
    if (encoding != TextEncoding::Bytes)
        return slotFromValue(validUtf8Of(found.value));
    // The key and blanks before the value are ASCII: the value decides for the line.
    if (std::optional<Slot> slot = slotFromUtf8Value(found.value))
        return std::move(*slot);
    return slotFromValue(codec.toUtf8(found.value));
}

std::span<const IniSection> sectionsFor(const std::optional<WindowPosition>& position) {
    return {SECTIONS.data(), position ? WRITTEN_SECTIONS : 1u};
}

// Writes a board into the lines of a file, in the file's encoding, and keeps what it wrote but
// the slots' values for the next save. A slot's value goes to the file a piece at a time.
class BoardWriter {
public:
    BoardWriter(const SlotBoard& board, const std::optional<WindowPosition>& position,
                const NarrowCodec& codec, const ByteSink& sink, KeptFile& written)
        : board_{&board},
          position_{&position},
          codec_{&codec},
          out_{sink},
          written_{&written},
          ini_{sectionsFor(position), [this](std::size_t s, std::size_t k) { putValue(s, k); },
               [this](std::string_view bytes) { putKept(bytes); }} {}

    void start(TextEncoding encoding, std::string_view mark) {
        out_.start(encoding, mark);
        written_->encoding = encoding;
        written_->mark = mark;
    }
    LineSink& lines() { return ini_; }
    void finish(std::string_view oddByte) {
        ini_.finish();
        out_.putBytes(oddByte);
        written_->oddByte = oddByte;
        // A failed write is reported by the sink's owner, with the system's reason.
        static_cast<void>(out_.finish());
    }

private:
    void putKept(std::string_view bytes) {
        out_.put(bytes);
        written_->lines += bytes;
    }

    void putValue(std::size_t section, std::size_t key) {
        if (section != DATA_SECTION) {
            putKept(std::to_string(key == 0 ? (*position_)->left : (*position_)->top));
            return;
        }
        const auto n = static_cast<SlotIndex>(key);
        const std::string& text = board_->text(n);
        const LockState lock = board_->lockState(n);
        // UTF-16 holds every character, and every code page ASCII.
        if (written_->encoding != TextEncoding::Bytes || isAscii(text)) {
            putSlotValue(lock, text, [this](std::string_view piece) { out_.put(piece); });
            return;
        }
        codec_->putFromUtf8([&](const NarrowCodec::Pieces& put) { putSlotValue(lock, text, put); },
                            [this](std::string_view bytes) { out_.putBytes(bytes); });
    }

    const SlotBoard* board_;
    const std::optional<WindowPosition>* position_;
    const NarrowCodec* codec_;
    TextFileWriter out_;
    KeptFile* written_;
    IniWriter ini_;
};

}  // namespace

SlotFile::SlotFile(std::filesystem::path path, const NarrowCodec& codec)
    : SlotFile{SlotFileLocation{std::move(path), MissingFolder::Report}, codec} {
}

SlotFile::SlotFile(SlotFileLocation location, const NarrowCodec& codec)
    : path_{std::move(location.path)},
      missingFolder_{location.missingFolder},
      codec_{&codec},
      pause_{sleepingPause()},
      seen_{path_} {
}

Result SlotFile::removeLeftoverTemporaries() const {
    return harumo::removeLeftoverTemporaries(path_);
}

FileRead SlotFile::readPatiently(const std::function<FileRead()>& attempt) const {
    return harumo::readPatiently(attempt, pause_);
}

SlotFileRead SlotFileRead::failed(std::string why) {
    SlotFileRead read;
    read.outcome = FileRead::Outcome::Failed;
    read.reason = std::move(why);
    return read;
}

// A file too big for memory is one that could not be read: reported, and never replaced.
SlotFile::LoadRead SlotFile::readForLoad() const {
    LoadRead read{Result::success(), {}};
    read.loaded = orOutOfMemory(
        [&] {
            const FileRead file = readVersion(read.version);
            return file.outcome == FileRead::Outcome::Failed ? Result::failure(file.reason)
                                                             : Result::success();
        },
        fillIn(storeWording().noMemoryToRead, {displayPath(path_)}));
    return read;
}

// The thread reads through a SlotFile of its own, so that this one may move meanwhile (into the
// window that loads it). A system that starts no thread leaves the read to the load, and so does
// a file known to be small; one whose size cannot be told (a folder in its place) is read ahead.
void SlotFile::readAhead() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path_, error);
    if (error == std::errc::no_such_file_or_directory || (!error && size < READ_AHEAD_FROM_BYTES)) {
        return;
    }
    SlotFile reader{SlotFileLocation{path_, missingFolder_}, *codec_};
    reader.pause_ = pause_;
    try {
        ahead_ = std::async(std::launch::async,
                            [reader = std::move(reader)] { return reader.readForLoad(); });
    } catch (const std::system_error&) {
        ahead_ = {};  // the load reads the file itself
    }
}

Result SlotFile::loadSlots(SlotBoard& board) {
    LoadRead read = ahead_.valid() ? ahead_.get() : readForLoad();
    if (!read.loaded.ok()) {
        board.clear();
        windowPosition_.reset();
        keys_ = {};
        kept_ = KeptFile{};
        seen_.forget();
        return refuseSaving(read.loaded.reason());
    }
    board = read.version.board;
    see(std::move(read.version));
    refusal_.clear();
    return std::move(read.loaded);
}

SlotFileRead SlotFile::readOutside() const {
    SlotFileRead read;
    FileRead file{FileRead::Outcome::Failed, {}};
    const Result done = orOutOfMemory(
        [&] {
            file = readVersion(read.version);
            return Result::success();
        },
        fillIn(storeWording().noMemoryToRead, {displayPath(path_)}));
    if (!done.ok()) {
        return SlotFileRead::failed(done.reason());
    }
    read.outcome = file.outcome;
    read.reason = file.reason;
    read.still = read.version.kept.identity.has_value();
    return read;
}

bool SlotFile::changedSinceSeen() const {
    return seen_.changedSince();
}

void SlotFile::takeIn(SlotFileVersion version) {
    lastTakenIn_ = version.board;
    see(std::move(version));
}

void SlotFile::see(SlotFileVersion version) {
    windowPosition_ = version.position;
    keys_ = std::move(version.keys);
    seenBoard_ = std::move(version.board);
    seen_.saw(version.identity);
    kept_ = std::move(version.kept);
    changedOutside_ = false;
}

// The identity is taken before and after the read. Before: a change while the bytes are read
// makes it differ from the file's, so that the change is noticed and read in turn. After: only
// a file that stayed the same has lines that a save may trust.
FileRead SlotFile::readVersion(SlotFileVersion& into) const {
    std::array<std::optional<int>, WINDOW_KEYS.size()> corner;
    into.identity = fileIdentityOf(path_);
    FileRead file = readPatiently([&] {
        bool streamFailed = false;
        FileRead read = readOnce(into, corner, ValueStreams::Allowed, streamFailed);
        if (read.outcome != FileRead::Outcome::Failed && streamFailed)
            read = readOnce(into, corner, ValueStreams::None, streamFailed);
        return read;
    });
    if (file.outcome == FileRead::Outcome::Failed) {
        into.board.clear();
        return file;
    }
    if (into.identity && stillTheSame(path_, into.identity))
        into.kept.identity = into.identity;
    into.position.reset();
    if (corner[0] && corner[1])
        into.position = WindowPosition{*corner[0], *corner[1]};
    return file;
}

namespace {

// Room for a streamed value's text before it is known how long it is: what the last one took in
// the file, where its markers made it longer than its text, which a board of slots alike gets
// right, or a first guess. Room that is never written costs no memory.
std::size_t likelyValueBytes(const SlotValueStream* last, std::size_t atMost) {
    constexpr std::size_t FIRST_GUESS = std::size_t{16} << 20;
    const std::size_t lastBytes = last ? last->bytesTaken() : 0;
    const std::size_t likely = lastBytes > 0 ? lastBytes + lastBytes / 16 : FIRST_GUESS;
    return atMost > 0 ? std::min(likely, atMost) : likely;
}

}  // namespace

// One read of the file from its start. A long value of a file of bytes goes straight into its
// slot's text as it is read; one that turns out not to be UTF-8 stops the read, which streamFailed
// tells, so that it can be read again with every value whole, for the narrow code page.
FileRead SlotFile::readOnce(SlotFileVersion& into, std::array<std::optional<int>, 2>& corner,
                            ValueStreams streams, bool& streamFailed) const {
    SlotBoard& board = into.board;
    KeptFile& kept = into.kept;
    board.clear();
    corner = {};
    kept = KeptFile{};
    into.keys = {};
    std::optional<PageWarmer> warmer;  // outlives the streams that use it
    std::array<std::unique_ptr<SlotValueStream>, SLOT_COUNT> streamed;
    const SlotValueStream* lastStreamed = nullptr;
    const TextFileReader* source = nullptr;
    ValueCutter* cutter = nullptr;
    const auto onValue = [&](std::size_t section, std::size_t key, const IniValue& found) {
        if (section == KEYS_SECTION) {
            KeysSection& keys = into.keys;
            (key == 0 ? keys.show : keys.pasteBack) = validUtf8Of(found.value);
            return;
        }
        if (section != DATA_SECTION) {
            corner[key] = integerFrom(found.value);
            return;
        }
        cutter->cutAt(found.begin);
        Slot slot = slotFrom(found, source->encoding(), *codec_);
        const auto n = static_cast<SlotIndex>(key);
        board.setText(n, std::move(slot.text));
        board.setLockState(n, slot.lock);
    };
    const auto onStream = [&](std::size_t section, std::size_t key,
                              std::size_t atMost) -> LineStream* {
        if (streams == ValueStreams::None || section != DATA_SECTION ||
            source->encoding() != TextEncoding::Bytes)
            return nullptr;
        if (!warmer)
            warmer.emplace();
        streamed[key] = std::make_unique<SlotValueStream>(likelyValueBytes(lastStreamed, atMost),
                                                          atMost, &*warmer);
        lastStreamed = streamed[key].get();
        return streamed[key].get();
    };
    IniReader ini{SECTIONS, onValue, onStream};
    ValueCutter keeper{ini, kept.lines};
    cutter = &keeper;
    TextFileReader reader{keeper, [&](TextEncoding encoding, std::string_view mark) {
                              kept.encoding = encoding;
                              kept.mark = mark;
                          }};
    source = &reader;
    FileRead read = readFilePieces(path_, reader);
    streamFailed = !reader.wantsMore();
    if (read.outcome == FileRead::Outcome::Failed || streamFailed)
        return read;
    reader.finish();
    kept.oddByte = reader.oddByte();
    for (std::size_t key = 0; key < streamed.size(); ++key) {
        if (!streamed[key])
            continue;
        std::optional<Slot> slot = std::move(*streamed[key]).slot();
        if (!slot) {
            streamFailed = true;
            return read;
        }
        const auto n = static_cast<SlotIndex>(key);
        board.setText(n, std::move(slot->text));
        board.setLockState(n, slot->lock);
    }
    return read;
}

Result SlotFile::refuseSaving(const std::string& reason) {
    refusal_ = fillIn(storeWording().notReplacingUnread, {displayPath(path_), reason});
    return Result::failure(reason);
}

Result SlotFile::saveSlots(const SlotBoard& board, const std::optional<WindowPosition>& position) {
    if (!refusal_.empty())
        return Result::failure(refusal_);
    changedOutside_ = changedSinceSeen();
    if (changedOutside_)
        return Result::failure(fillIn(storeWording().changedOutside, {displayPath(path_)}));
    // An installed copy keeps its file in a data folder that may not exist before the first save.
    // The program's own folder is another matter: when it has gone, replaceFile says so.
    if (missingFolder_ == MissingFolder::Create) {
        if (Result folder = ensureFolderOf(path_); !folder.ok())
            return folder;
    }
    const std::string outOfMemory = fillIn(storeWording().noMemoryToSave, {displayPath(path_)});
    KeptFile written;
    Result saved = replaceFile(
        path_,
        [&](const ByteSink& sink) {
            return orOutOfMemory([&] { return writeFile(board, position, sink, written); },
                                 outOfMemory);
        },
        [&](const std::filesystem::path& temporary) { return stillSeen(temporary); });
    if (!saved.ok()) {
        kept_.identity.reset();  // the save may have got as far as replacing the file
        return saved;
    }
    written.identity = seen_.replaced();
    seenBoard_ = board;
    if (position)
        windowPosition_ = position;
    kept_ = std::move(written);
    return saved;
}

// Asked as late as can be, just before the rename: a version that another program wrote while
// the new file was being written is not replaced.
Result SlotFile::stillSeen(const std::filesystem::path& temporary) {
    changedOutside_ = changedSinceSeen();
    if (changedOutside_)
        return Result::failure(fillIn(storeWording().changedOutside, {displayPath(path_)}));
    seen_.aboutToReplace(temporary);
    return Result::success();
}

// While the file is the one the last load or save saw, its lines are at hand. Otherwise the old
// file is read again as the new one is written: what others wrote meanwhile outside our keys
// stays. A file another program holds is waited for as at load, as long as nothing of the new
// one is written: after that, the old one could not be read again from its start.
Result SlotFile::writeFile(const SlotBoard& board, const std::optional<WindowPosition>& position,
                           const ByteSink& sink, KeptFile& written) const {
    if (stillTheSame(path_, kept_.identity)) {
        BoardWriter out{board, position, *codec_, sink, written};
        out.start(kept_.encoding, kept_.mark);
        LineSplitter lines{out.lines()};
        lines.append(kept_.lines);
        lines.finish();
        out.finish(kept_.oddByte);
        return Result::success();
    }
    bool wrote = false;
    const ByteSink counted = [&](std::string_view bytes) {
        wrote = true;
        return sink(bytes);
    };
    const FileRead read = readPatiently([&] {
        written = KeptFile{};
        FileRead attempt = writeOverOld(board, position, counted, written);
        if (wrote)
            attempt.transient = false;
        return attempt;
    });
    // A failed write is reported by the sink's owner, with the system's reason.
    return read.outcome == FileRead::Outcome::Failed ? Result::failure(read.reason)
                                                     : Result::success();
}

FileRead SlotFile::writeOverOld(const SlotBoard& board,
                                const std::optional<WindowPosition>& position, const ByteSink& sink,
                                KeptFile& written) const {
    BoardWriter out{board, position, *codec_, sink, written};
    TextFileReader old{out.lines(),
                       [&](TextEncoding found, std::string_view mark) { out.start(found, mark); }};
    FileRead read = readFilePieces(path_, old);
    if (read.outcome == FileRead::Outcome::Failed)
        return read;
    old.finish();
    out.finish(old.oddByte());
    return read;
}

}  // namespace harumo
