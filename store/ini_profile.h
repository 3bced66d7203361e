#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/line_splitter.h"

namespace harumo {

// An INI file read the way the Windows private-profile functions read one, and written so that
// setting a few keys leaves every other byte of the file where it was.
//
// Reading: any run of CR and LF ends a line; a line whose first non-blank character is "[" and
// that holds a "]" starts a section; ";" lines and lines without "=" hold no key. Section and key
// names are trimmed and compared without regard to ASCII case. Only the first section of a name
// counts, and in it the first occurrence of a key. A value starts after the first "=", loses its
// leading blanks and one pair of matching quotes around it, and keeps its trailing blanks.
//
// Both work line by line (see LineSplitter), so that a file of any size costs about its longest
// line beside what is made of it.

// The keys of one section that a reader or writer deals with.
struct IniSection {
    std::string_view name;
    std::span<const std::string_view> keys;
};

struct IniValue {
    std::string_view value;
    std::size_t begin = 0;  // where in its line the value (quotes included) starts
};

// Hands on the value of each key of sections that the lines hold. The value of a long line may
// be taken as its bytes arrive instead, by a stream that onStream gives for it (or none): one
// that is not quoted, as a quote at its start could only be told from one at its end at the end.
class IniReader : public LineSink {
public:
    using OnValue =
        std::function<void(std::size_t section, std::size_t key, const IniValue& value)>;
    using OnStream =
        std::function<LineStream*(std::size_t section, std::size_t key, std::size_t atMostBytes)>;
    IniReader(std::span<const IniSection> sections, OnValue onValue, OnStream onStream = {});
    void line(std::string_view content, std::string_view lineBreak) override;
    StreamedLine streamed(std::string_view start, std::size_t atMostBytes) override;

private:
    std::span<const IniSection> sections_;
    OnValue onValue_;
    OnStream onStream_;
    std::vector<bool> seen_;
    std::vector<std::vector<bool>> found_;
    std::optional<std::size_t> current_;
};

// The lines again, through emit, with each key of sections set to the value that putValue puts
// where emit's bytes go, in its turn between them (it must put no CR or LF): a large value is
// written straight to its place. An existing key keeps its spelling and its line and has its value
// replaced; missing keys follow the last non-blank line of their section, in the order given; a
// missing section goes at the end of the file, in the order given. New lines end as the file's
// first line does (CR LF in a file without a line break).
class IniWriter : public LineSink {
public:
    using PutValue = std::function<void(std::size_t section, std::size_t key)>;
    using Emit = std::function<void(std::string_view bytes)>;
    IniWriter(std::span<const IniSection> sections, PutValue putValue, Emit emit);
    void line(std::string_view content, std::string_view lineBreak) override;
    std::size_t needed(std::string_view start) override;  // not the old value of a key it sets
    void finish();                                        // after the last line

private:
    void put(std::string_view bytes);
    void putFilled(std::string_view content, std::string_view lineBreak);
    void putValue(std::size_t section, std::size_t key);
    void endLine(std::string_view lineBreak);
    void putKey(std::size_t section, std::size_t key);
    void closeSection();
    std::string_view lineBreak() const;

    std::span<const IniSection> sections_;
    PutValue putValue_;
    Emit emit_;
    std::vector<bool> seen_;
    std::vector<std::vector<bool>> written_;
    std::optional<std::size_t> current_;
    std::string held_;             // blank lines after the current section's last non-blank line
    bool lastFilledEnded_ = true;  // that line has a line break
    char lastByte_ = '\n';         // of what was put, a line break at the start
    std::string firstBreak_;
};

}  // namespace harumo
