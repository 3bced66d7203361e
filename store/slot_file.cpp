#include "store/slot_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "store/display_path.h"
#include "store/file_io.h"
#include "store/ini_profile.h"
#include "store/line_breaks.h"
#include "store/slot_file_location.h"
#include "store/slot_value.h"
#include "store/temporary_files.h"
#include "store/utf8.h"

namespace harumo {

namespace {

constexpr std::string_view SECTION = "DATA";

constexpr int READ_ATTEMPTS = 21;
constexpr std::chrono::milliseconds READ_PAUSE{100};

constexpr std::array<std::string_view, SLOT_COUNT> KEYS = {
    "K0",  "K1",  "K2",  "K3",  "K4",  "K5",  "K6",  "K7",  "K8",  "K9",
    "K10", "K11", "K12", "K13", "K14", "K15", "K16", "K17", "K18", "K19",
};

constexpr std::string_view WINDOW_SECTION = "WINDOW";
constexpr std::array<std::string_view, 2> WINDOW_KEYS = {"Left", "Top"};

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

std::optional<WindowPosition> positionFrom(std::string_view file) {
    const auto values = readIniValues(file, WINDOW_SECTION, WINDOW_KEYS);
    if (!values[0] || !values[1])
        return std::nullopt;
    const std::optional<int> left = integerFrom(values[0]->value);
    const std::optional<int> top = integerFrom(values[1]->value);
    if (!left || !top)
        return std::nullopt;
    return WindowPosition{*left, *top};
}

// A line that is valid UTF-8 was written by this build; any other comes from a Windows system.
Slot slotFrom(const IniValue& found, const NarrowCodec& codec) {
    if (isValidUtf8(found.line))
        return slotFromValue(found.value);
    return slotFromValue(codec.toUtf8(found.value));
}

}  // namespace

SlotFile::SlotFile(std::filesystem::path path, const NarrowCodec& codec)
    : SlotFile{SlotFileLocation{std::move(path), MissingFolder::Report}, codec} {
}

SlotFile::SlotFile(SlotFileLocation location, const NarrowCodec& codec)
    : path_{std::move(location.path)},
      missingFolder_{location.missingFolder},
      codec_{&codec},
      pause_{[](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }} {
}

Result SlotFile::removeLeftoverTemporaries() const {
    return harumo::removeLeftoverTemporaries(path_);
}

// Another program that holds the file (a sharing violation on Windows) usually lets go of it
// within a second or two: an editor saving it, a virus scanner, a synchronising client.
FileRead SlotFile::readPatiently() const {
    FileRead file = readWholeFile(path_);
    for (int attempt = 1;
         attempt < READ_ATTEMPTS && file.outcome == FileRead::Outcome::Failed && file.transient;
         ++attempt) {
        pause_(READ_PAUSE);
        file = readWholeFile(path_);
    }
    return file;
}

// A file too big for memory is one that could not be read: reported, and never replaced.
Result SlotFile::loadSlots(SlotBoard& board) {
    try {
        return loadFromFile(board);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    board.clear();
    windowPosition_.reset();
    return refuseSaving("not enough memory to read " + displayPath(path_));
}

Result SlotFile::loadFromFile(SlotBoard& board) {
    board.clear();
    windowPosition_.reset();
    FileRead file = readPatiently();
    switch (file.outcome) {
        case FileRead::Outcome::Missing:
            refusal_.clear();
            return Result::success();
        case FileRead::Outcome::Failed:
            return refuseSaving(file.reason);
        case FileRead::Outcome::Read:
            break;
    }
    refusal_.clear();
    const auto values = readIniValues(file.bytes, SECTION, KEYS);
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n) {
        const auto& found = values[static_cast<std::size_t>(n)];
        if (!found)
            continue;
        Slot slot = slotFrom(*found, *codec_);
        board.setText(n, std::move(slot.text));
        board.setLockState(n, slot.lock);
    }
    windowPosition_ = positionFrom(file.bytes);
    return Result::success();
}

Result SlotFile::refuseSaving(const std::string& reason) {
    refusal_ = "the slots were not saved, so as not to replace " + displayPath(path_) +
               ", which could not be read at start: " + reason;
    return Result::failure(reason);
}

Result SlotFile::saveSlots(const SlotBoard& board, const std::optional<WindowPosition>& position) {
    try {
        return saveToFile(board, position);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Result::failure("not enough memory to save the slots to " + displayPath(path_));
}

Result SlotFile::saveToFile(const SlotBoard& board, const std::optional<WindowPosition>& position) {
    if (!refusal_.empty())
        return Result::failure(refusal_);
    // Read again rather than trust the start: what others wrote meanwhile outside our keys stays.
    FileRead old = readPatiently();
    switch (old.outcome) {
        case FileRead::Outcome::Missing:
        case FileRead::Outcome::Read:
            break;
        case FileRead::Outcome::Failed:
            return Result::failure(old.reason);
    }
    // An installed copy keeps its file in a data folder that may not exist before the first save.
    // The program's own folder is another matter: when it has gone, replaceFile says so.
    if (missingFolder_ == MissingFolder::Create) {
        if (Result folder = ensureFolderOf(path_); !folder.ok())
            return folder;
    }
    std::string value;  // one buffer for every slot: no fresh memory per value
    const auto writeValue = [&](std::size_t k, std::string& out) {
        const auto n = static_cast<SlotIndex>(k);
        value.clear();
        appendSlotValue(value, board.lockState(n), board.text(n));
        codec_->appendFromUtf8(out, value);
    };
    std::size_t textBytes = 0;
    for (SlotIndex n = 0; n < SLOT_COUNT; ++n)
        textBytes += board.text(n).size() + 1;
    std::string bytes =
        writeIniValues(old.bytes, SECTION, KEYS, writeValue, textBytes + textBytes / 16);
    if (position) {
        const int numbers[] = {position->left, position->top};
        bytes = writeIniValues(
            bytes, WINDOW_SECTION, WINDOW_KEYS,
            [&](std::size_t k, std::string& out) { out += std::to_string(numbers[k]); });
    }
    return replaceFile(path_, bytes);
}

}  // namespace harumo
