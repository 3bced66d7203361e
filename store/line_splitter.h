#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "store/file_io.h"

namespace harumo {

// Takes the lines of a text in order. Both views last only for the call.
class LineSink {
public:
    virtual ~LineSink() = default;
    // content holds no CR or LF; lineBreak is the whole run of CR and LF after it, empty only on
    // the last line of a text that does not end in one.
    virtual void line(std::string_view content, std::string_view lineBreak) = 0;
    // Asked once of a line that has grown long, with its start, before it is handed on: how many
    // bytes of its content the sink needs. The rest is dropped as it arrives, and line() gets that
    // many. All of it (npos) unless the sink says otherwise.
    virtual std::size_t needed(std::string_view /*start*/) { return std::string_view::npos; }
};

// Cuts a text that arrives piece by piece into lines, as the profile functions do: any run of CR
// and LF ends a line. A file's bytes are read straight into its buffer, which holds only the line
// being cut, so a text of any size costs about its longest line.
class LineSplitter : public FilePieces {
public:
    explicit LineSplitter(LineSink& sink) : sink_{&sink} {}

    std::span<char> room() override;
    void filled(std::size_t bytes) override;  // hands on the lines that are whole
    void append(std::string_view bytes);      // room and filled for bytes from elsewhere
    void finish();                            // hands on the last line

private:
    void cutLines(bool atEnd);
    void askWhatIsNeeded();

    LineSink* sink_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;  // where the line being cut starts
    std::size_t scan_ = 0;   // how far the search for its break has looked
    std::size_t end_ = 0;    // how far the buffer is filled
    bool asked_ = false;     // the sink said how much of the line being cut it needs
    bool dropping_ = false;  // and the line's bytes up to its break are not among them
};

}  // namespace harumo
