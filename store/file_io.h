#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/result.h"

namespace harumo {

struct FileRead {
    enum class Outcome {
        Read,     // the whole file was read
        Missing,  // there is no such file
        Failed,   // something is there but could not be read: reason says why
    };
    Outcome outcome;
    std::string reason;
    // Failed only: another program holds the file (a sharing or lock violation), which it
    // usually lets go of within a moment, so that reading again may succeed.
    bool transient = false;
};

// Where a file read piece by piece puts its bytes: the reader reads into room(), then tells
// filled() how many bytes it put there. Reading into the consumer's own buffer spares a copy.
class FilePieces {
public:
    virtual ~FilePieces() = default;
    virtual std::span<char> room() = 0;  // never empty
    virtual void filled(std::size_t bytes) = 0;
    virtual void expect(std::uint64_t /*fileBytes*/) {}  // before the first piece
    // False once the pieces will go to waste: the read may stop there.
    virtual bool wantsMore() const { return true; }
};

// Reads the file at path into pieces, in order, for a file too big to hold twice beside what is
// made of it. A failure to open comes before any piece.
FileRead readFilePieces(const std::filesystem::path& path, FilePieces& pieces);

// Takes the next bytes of a file being written; false when they could not be written.
using ByteSink = std::function<bool(std::string_view bytes)>;
// Writes the new content of a file through the sink it is given; its failure is the write's.
using ByteProducer = std::function<Result(const ByteSink& sink)>;

// The file a save of path replaces: path itself, or where its chain of symbolic links ends.
std::filesystem::path saveTarget(const std::filesystem::path& path);

// Puts what produce writes in place of the file at path so that a crash at any moment leaves
// either the old file or the new one: a temporary file in the same folder (temporary_files.h),
// flushed to disk, then renamed over the old one. A symbolic link is followed, not replaced. The
// new file keeps what the old one had: permission bits, and owner and group where the saver may set
// them (a save run as root); on Windows its attributes (hidden, system, archive). A read-only file
// is not replaced, and a folder that has gone is not made again: both fail, saying so. Once the
// rename is done the data is saved, even if the folder's entry could not be flushed after it.
// The content is made while it is written, so that a file too big to build first is never held
// whole. beforeReplace, when given, is asked last, with the whole new file written under its
// temporary name: its failure leaves the old file as it was and is the save's.
using BeforeReplace = std::function<Result(const std::filesystem::path& temporary)>;
Result replaceFile(const std::filesystem::path& path, const ByteProducer& produce,
                   const BeforeReplace& beforeReplace = {});

// How many names (hard links) lead to the file at path, links followed; nothing when there is no
// such file or it cannot be asked.
std::optional<std::uint64_t> namesOf(const std::filesystem::path& path);

// For each platform's file functions: the folder a file is in ("." for a bare name), and the
// failure of a save whose folder is no longer there, or nothing while it is.
std::filesystem::path folderOf(const std::filesystem::path& path);
std::optional<Result> folderGoneFailure(const std::filesystem::path& target);

}  // namespace harumo
