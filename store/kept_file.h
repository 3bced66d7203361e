#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "store/file_identity.h"
#include "store/line_splitter.h"
#include "store/utf16.h"

namespace harumo {

// A slot file as this program last read or wrote it, less the values a save writes anew: while
// the file is still that one (its identity says so), a save writes these lines around the new
// values instead of reading the old file again.
struct KeptFile {
    std::optional<FileIdentity> identity;  // none: not to be trusted, read the file again
    TextEncoding encoding = TextEncoding::Bytes;
    std::string mark;     // the byte order marks, as they stood
    std::string lines;    // every line with its breaks, as decoded (UTF-8 for a UTF-16 file)
    std::string oddByte;  // of a UTF-16 file without the pair of its last byte
};

// Hands each line on to a reader and keeps it, cut where the reader said, while it read the line,
// that the value begins.
class ValueCutter : public LineSink {
public:
    ValueCutter(LineSink& reader, std::string& kept) : reader_{&reader}, kept_{&kept} {}

    void cutAt(std::size_t offset) { cut_ = offset; }
    void line(std::string_view content, std::string_view lineBreak) override {
        cut_ = std::string_view::npos;
        reader_->line(content, lineBreak);
        kept_->append(content.substr(0, cut_)).append(lineBreak);
    }
    // A streamed value is the reader's: what came before it is kept.
    StreamedLine streamed(std::string_view start, std::size_t atMostBytes) override {
        return reader_->streamed(start, atMostBytes);
    }
    void streamedLine(std::string_view head, std::string_view lineBreak) override {
        reader_->streamedLine(head, lineBreak);
        kept_->append(head).append(lineBreak);
    }

private:
    LineSink* reader_;
    std::string* kept_;
    std::size_t cut_ = std::string_view::npos;
};

}  // namespace harumo
