#include "store/ini_profile.h"

#include <algorithm>

#include "store/byte_scan.h"

namespace harumo {

namespace {

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return asciiLower(x) == asciiLower(y);
           });
}

// One line of the file as offsets into it: content [begin, end), its line break [end, next).
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

class LineReader {
public:
    explicit LineReader(std::string_view file) : file_{file} {
        if (file_.starts_with(UTF8_BOM))
            pos_ = UTF8_BOM.size();
    }

    std::optional<Line> next() {
        if (pos_ >= file_.size())
            return std::nullopt;
        Line line{pos_, findLineBreak(file_, pos_), 0};
        line.next = line.end;
        while (line.next < file_.size() && isLineBreakByte(file_[line.next]))
            ++line.next;
        pos_ = line.next;
        return line;
    }

private:
    std::string_view file_;
    std::size_t pos_ = 0;
};

enum class LineKind { Blank, Section, Key, Other };

struct ParsedLine {
    LineKind kind;
    std::string_view name;       // section or key name, trimmed
    std::size_t valueBegin = 0;  // offset in the line's content
};

ParsedLine parseLine(std::string_view content) {
    std::size_t start = 0;
    while (start < content.size() && isBlank(content[start]))
        ++start;
    if (start == content.size())
        return {LineKind::Blank, {}};
    if (content[start] == '[') {
        const std::size_t close = content.find(']', start + 1);
        if (close == std::string_view::npos)
            return {LineKind::Other, {}};
        return {LineKind::Section, trimmed(content.substr(start + 1, close - start - 1))};
    }
    if (content[start] == ';')
        return {LineKind::Other, {}};
    const std::size_t equals = content.find('=', start);
    if (equals == std::string_view::npos)
        return {LineKind::Other, {}};
    std::size_t valueBegin = equals + 1;
    while (valueBegin < content.size() && isBlank(content[valueBegin]))
        ++valueBegin;
    return {LineKind::Key, trimmed(content.substr(start, equals - start)), valueBegin};
}

std::string_view unquoted(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

struct KeyHit {
    std::size_t lineBegin;
    std::size_t valueBegin;  // offsets into the file
    std::size_t lineEnd;
};

struct SectionScan {
    bool found = false;
    std::size_t insertAt = 0;       // just past the line break of the section's last non-blank line
    bool insertNeedsBreak = false;  // that line ends the file without a line break
    std::vector<std::optional<KeyHit>> hits;
};

template <typename KeyOf>
SectionScan scanSection(std::string_view file, std::string_view section, std::size_t keyCount,
                        KeyOf keyOf) {
    SectionScan scan;
    scan.hits.resize(keyCount);
    std::optional<Line> lastFilled;
    LineReader reader{file};
    while (const std::optional<Line> line = reader.next()) {
        const ParsedLine parsed = parseLine(file.substr(line->begin, line->end - line->begin));
        if (parsed.kind == LineKind::Section) {
            if (scan.found)
                break;
            scan.found = sameName(parsed.name, section);
            if (scan.found)
                lastFilled = line;
            continue;
        }
        if (!scan.found)
            continue;
        if (parsed.kind != LineKind::Blank)
            lastFilled = line;
        if (parsed.kind != LineKind::Key)
            continue;
        for (std::size_t k = 0; k < keyCount; ++k) {
            if (!scan.hits[k] && sameName(parsed.name, keyOf(k))) {
                scan.hits[k] = KeyHit{line->begin, line->begin + parsed.valueBegin, line->end};
                break;
            }
        }
    }
    if (lastFilled) {
        const std::size_t end = lastFilled->end;
        const bool crlf = end + 1 < file.size() && file[end] == '\r' && file[end + 1] == '\n';
        const std::size_t breakLength = crlf ? 2 : (end < lastFilled->next ? 1 : 0);
        scan.insertAt = end + breakLength;
        scan.insertNeedsBreak = breakLength == 0;
    }
    return scan;
}

std::string_view lineBreakOf(std::string_view file) {
    const std::size_t at = findLineBreak(file, 0);
    if (at == file.size())
        return "\r\n";
    if (file[at] == '\n')
        return "\n";
    return at + 1 < file.size() && file[at + 1] == '\n' ? "\r\n" : "\r";
}

// A stretch [begin, end) of the file replaced by the value of one key, or, without a key, the
// place where the missing keys (and the section, when it is missing too) go.
struct Edit {
    std::size_t begin;
    std::size_t end;
    std::optional<std::size_t> key;
};

class IniWriter {
public:
    IniWriter(std::string_view file, std::string_view section,
              std::span<const std::string_view> keys, const IniValueWriter& writeValue)
        : file_{file},
          section_{section},
          keys_{keys},
          writeValue_{writeValue},
          scan_{scanSection(file, section, keys.size(), [&](std::size_t k) { return keys[k]; })},
          lineBreak_{lineBreakOf(file)} {}

    std::string written(std::size_t valueBytes) {
        std::vector<Edit> edits;
        for (std::size_t k = 0; k < keys_.size(); ++k) {
            if (const auto& hit = scan_.hits[k]) {
                edits.push_back(Edit{hit->valueBegin, hit->lineEnd, k});
            } else {
                missing_.push_back(k);
            }
        }
        if (!scan_.found || !missing_.empty()) {
            const std::size_t at = scan_.found ? scan_.insertAt : file_.size();
            edits.push_back(Edit{at, at, std::nullopt});
        }
        // Stable: an added block at the very end of a key's line comes after its value.
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        std::string out;
        out.reserve(file_.size() + valueBytes + missing_.size() * 8 + section_.size() + 8);
        std::size_t pos = 0;
        for (const Edit& e : edits) {
            out.append(file_, pos, e.begin - pos);
            if (e.key) {
                writeValue_(*e.key, out);
            } else {
                appendMissing(out);
            }
            pos = e.end;
        }
        out.append(file_, pos);
        return out;
    }

private:
    void appendMissing(std::string& out) const {
        if (!scan_.found) {
            if (!file_.empty() && !isLineBreakByte(file_.back()))
                out += lineBreak_;
            ((out += '[') += section_) += ']';
            out += lineBreak_;
        } else if (scan_.insertNeedsBreak) {
            out += lineBreak_;
        }
        for (const std::size_t k : missing_) {
            (out += keys_[k]) += '=';
            writeValue_(k, out);
            out += lineBreak_;
        }
    }

    std::string_view file_;
    std::string_view section_;
    std::span<const std::string_view> keys_;
    const IniValueWriter& writeValue_;
    SectionScan scan_;
    std::string_view lineBreak_;
    std::vector<std::size_t> missing_;
};

}  // namespace

std::vector<std::optional<IniValue>> readIniValues(std::string_view file, std::string_view section,
                                                   std::span<const std::string_view> keys) {
    const SectionScan scan =
        scanSection(file, section, keys.size(), [&](std::size_t k) { return keys[k]; });
    std::vector<std::optional<IniValue>> values(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (const auto& hit = scan.hits[k]) {
            const std::string_view value =
                file.substr(hit->valueBegin, hit->lineEnd - hit->valueBegin);
            const std::string_view line =
                file.substr(hit->lineBegin, hit->lineEnd - hit->lineBegin);
            values[k] = IniValue{unquoted(value), line};
        }
    }
    return values;
}

std::string writeIniValues(std::string_view file, std::string_view section,
                           std::span<const std::string_view> keys, const IniValueWriter& writeValue,
                           std::size_t valueBytes) {
    return IniWriter{file, section, keys, writeValue}.written(valueBytes);
}

std::string writeIniValues(std::string_view file, std::string_view section,
                           std::span<const IniEntry> entries) {
    std::vector<std::string_view> keys;
    std::size_t valueBytes = 0;
    for (const IniEntry& entry : entries) {
        keys.push_back(entry.key);
        valueBytes += entry.value.size();
    }
    return writeIniValues(
        file, section, keys, [&](std::size_t k, std::string& out) { out += entries[k].value; },
        valueBytes);
}

}  // namespace harumo
