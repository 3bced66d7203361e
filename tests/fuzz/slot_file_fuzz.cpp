// Any bytes as date.ini, narrow or UTF-16 with its byte order mark: loading and saving never
// crash, a load after the save gives the board and window position the first load gave, saving
// them again changes no byte, and a save from what the load kept writes what a save that reads
// the file writes. A value decoded in parts on several threads, cut anywhere, reads as it does
// whole, and so does one read as the pieces of its line arrive. The same bytes as the texts of a
// board (markers, spaces and line breaks of every kind included) come back exactly after a save
// and a load.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/line_breaks.h"
#include "store/slot_file.h"
#include "store/slot_value.h"
#include "store/slot_value_stream.h"
#include "store/utf8.h"
#include "tests/support/temp_folder.h"

namespace {

// On tmpfs where there is one: the save's flushes to disk cost nothing there. Removed at exit.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const std::filesystem::path shm{"/dev/shm"};
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        folder_ = base / ("harumo-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path file() const { return folder_ / "date.ini"; }

private:
    std::filesystem::path folder_;
};

void check(bool condition) {
    if (!condition)
        std::abort();
}

// The input cut into twenty texts at each 0x1F byte, each text as a user could have it: valid
// UTF-8 without NUL, which ends a text.
harumo::SlotBoard boardOf(std::string_view bytes) {
    harumo::SlotBoard board;
    for (harumo::SlotIndex n = 0; n < harumo::SLOT_COUNT && !bytes.empty(); ++n) {
        const std::size_t cut = std::min(bytes.find('\x1F'), bytes.size());
        std::string text = harumo::validUtf8Of(bytes.substr(0, cut));
        std::erase(text, '\0');
        board.setText(n, std::move(text));
        board.setLockState(n, static_cast<harumo::LockState>(n % 3));
        bytes.remove_prefix(std::min(cut + 1, bytes.size()));
    }
    return board;
}

void checkPartsDecodeAsTheWhole(std::string_view stored) {
    std::string whole = "kept";
    const bool valid = harumo::appendDecodedUtf8(whole, stored, {stored.size() + 1, 1});
    for (const std::size_t partBytes : {1u, 3u, 8u}) {
        std::string inParts = "kept";
        check(harumo::appendDecodedUtf8(inParts, stored, {partBytes, 3}) == valid);
        check(inParts == whole);
    }
}

// The input as a value of a line that arrives piece by piece, up to its first line break.
void checkStreamReadsAsTheWhole(std::string_view bytes) {
    const std::string_view value =
        bytes.substr(0, std::min(bytes.find_first_of("\r\n"), bytes.size()));
    const std::optional<harumo::Slot> whole = harumo::slotFromUtf8Value(value);
    for (const std::size_t pieceBytes : {1u, 3u, 8u, 64u}) {
        harumo::SlotValueStream stream{1, 0};
        std::size_t taken = 0;
        for (std::size_t at = 0; taken == at && at < bytes.size(); at += pieceBytes)
            taken += stream.take(bytes.substr(at, pieceBytes));
        stream.end();
        check(taken == value.size());
        const std::optional<harumo::Slot> streamed = std::move(stream).slot();
        check(streamed.has_value() == whole.has_value());
        check(!whole || (streamed->text == whole->text && streamed->lock == whole->lock));
    }
}

void checkTextsComeBack(const std::filesystem::path& path, std::string_view bytes) {
    const harumo::SlotBoard board = boardOf(bytes);
    harumo::SlotFile file{path};
    check(file.saveSlots(board).ok());
    harumo::SlotBoard back;
    check(file.loadSlots(back).ok());
    check(back == board);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFolder folder;
    static const std::filesystem::path path = folder.file();
    checkPartsDecodeAsTheWhole({reinterpret_cast<const char*>(data), size});
    checkStreamReadsAsTheWhole({reinterpret_cast<const char*>(data), size});
    harumo::testing::writeBytes(path, {reinterpret_cast<const char*>(data), size});

    harumo::SlotFile file{path};
    harumo::SlotBoard first;
    check(file.loadSlots(first).ok());
    const auto position = file.windowPosition();
    check(file.saveSlots(first, position).ok());
    const std::string saved = harumo::testing::readBytes(path);
    // That save wrote what the load kept; one that reads the file again writes the same.
    harumo::testing::writeBytes(path, {reinterpret_cast<const char*>(data), size});
    check(harumo::SlotFile{path}.saveSlots(first, position).ok());
    check(harumo::testing::readBytes(path) == saved);

    harumo::SlotBoard second;
    check(file.loadSlots(second).ok());
    check(second == first);
    check(!position || file.windowPosition() == position);
    check(file.saveSlots(second, file.windowPosition()).ok());
    check(harumo::testing::readBytes(path) == saved);

    std::filesystem::remove(path);
    checkTextsComeBack(path, {reinterpret_cast<const char*>(data), size});
    return 0;
}
