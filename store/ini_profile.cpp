#include "store/ini_profile.h"

#include <algorithm>
#include <utility>

#include "store/byte_scan.h"
#include "store/utf16.h"

namespace harumo {

namespace {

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

// The first section of sections called name that has not been met yet.
std::optional<std::size_t> sectionNamed(std::span<const IniSection> sections,
                                        const std::vector<bool>& seen, std::string_view name) {
    for (std::size_t s = 0; s < sections.size(); ++s) {
        if (sameName(sections[s].name, name))
            return seen[s] ? std::nullopt : std::optional{s};
    }
    return std::nullopt;
}

// The first key of section called name that has not been met yet in it.
std::optional<std::size_t> keyNamed(const IniSection& section, const std::vector<bool>& met,
                                    std::string_view name) {
    for (std::size_t k = 0; k < section.keys.size(); ++k) {
        if (!met[k] && sameName(section.keys[k], name))
            return k;
    }
    return std::nullopt;
}

// The first line break of a run: CR LF, or one CR or LF.
std::size_t firstBreakLength(std::string_view lineBreak) {
    if (lineBreak.starts_with("\r\n"))
        return 2;
    return std::min<std::size_t>(lineBreak.size(), 1);
}

std::vector<std::vector<bool>> noneMet(std::span<const IniSection> sections) {
    std::vector<std::vector<bool>> met;
    for (const IniSection& section : sections)
        met.emplace_back(section.keys.size(), false);
    return met;
}

}  // namespace

IniReader::IniReader(std::span<const IniSection> sections, OnValue onValue, OnStream onStream)
    : sections_{sections},
      onValue_{std::move(onValue)},
      onStream_{std::move(onStream)},
      seen_(sections.size(), false),
      found_{noneMet(sections)} {
}

void IniReader::line(std::string_view content, std::string_view /*lineBreak*/) {
    const ParsedLine parsed = parseLine(content);
    if (parsed.kind == LineKind::Section) {
        current_ = sectionNamed(sections_, seen_, parsed.name);
        if (current_)
            seen_[*current_] = true;
        return;
    }
    if (!current_ || parsed.kind != LineKind::Key)
        return;
    const std::size_t s = *current_;
    if (const auto k = keyNamed(sections_[s], found_[s], parsed.name)) {
        found_[s][*k] = true;
        onValue_(s, *k, IniValue{unquoted(content.substr(parsed.valueBegin)), parsed.valueBegin});
    }
}

// The start of a key's line says all that the whole line would: its first "=" is in it.
StreamedLine IniReader::streamed(std::string_view start, std::size_t atMostBytes) {
    if (!onStream_ || !current_)
        return {};
    const ParsedLine parsed = parseLine(start);
    if (parsed.kind != LineKind::Key || parsed.valueBegin >= start.size() ||
        start[parsed.valueBegin] == '"' || start[parsed.valueBegin] == '\'')
        return {};
    const std::size_t s = *current_;
    const auto k = keyNamed(sections_[s], found_[s], parsed.name);
    if (!k)
        return {};
    const std::size_t valueAtMost =
        atMostBytes > parsed.valueBegin ? atMostBytes - parsed.valueBegin : 0;
    LineStream* stream = onStream_(s, *k, valueAtMost);
    if (!stream)
        return {};
    found_[s][*k] = true;
    return {stream, parsed.valueBegin};
}

IniWriter::IniWriter(std::span<const IniSection> sections, PutValue putValue, Emit emit)
    : sections_{sections},
      putValue_{std::move(putValue)},
      emit_{std::move(emit)},
      seen_(sections.size(), false),
      written_{noneMet(sections)} {
}

void IniWriter::put(std::string_view bytes) {
    if (bytes.empty())
        return;
    emit_(bytes);
    lastByte_ = bytes.back();
}

std::string_view IniWriter::lineBreak() const {
    return firstBreak_.empty() ? std::string_view{"\r\n"} : std::string_view{firstBreak_};
}

// A non-blank line of a section being written: the blank lines held before it go first, and the
// blank lines after its first line break are held, for missing keys to go in between.
void IniWriter::putFilled(std::string_view content, std::string_view lineBreak) {
    put(held_);
    held_.clear();
    put(content);
    endLine(lineBreak);
}

void IniWriter::endLine(std::string_view lineBreak) {
    const std::size_t first = firstBreakLength(lineBreak);
    put(lineBreak.substr(0, first));
    held_.assign(lineBreak.substr(first));
    lastFilledEnded_ = first > 0;
}

// A value holds no line break, so whatever its last byte, it is not one.
void IniWriter::putValue(std::size_t section, std::size_t key) {
    putValue_(section, key);
    lastByte_ = '=';
}

void IniWriter::putKey(std::size_t section, std::size_t key) {
    put(sections_[section].keys[key]);
    put("=");
    putValue(section, key);
    put(lineBreak());
}

void IniWriter::line(std::string_view content, std::string_view lineBreak) {
    if (firstBreak_.empty() && !lineBreak.empty())
        firstBreak_.assign(lineBreak.substr(0, firstBreakLength(lineBreak)));
    const ParsedLine parsed = parseLine(content);
    if (parsed.kind == LineKind::Section) {
        closeSection();
        current_ = sectionNamed(sections_, seen_, parsed.name);
        if (current_)
            seen_[*current_] = true;
    }
    if (!current_) {
        put(content);
        put(lineBreak);
        return;
    }
    if (parsed.kind == LineKind::Blank) {
        held_.append(content).append(lineBreak);
        return;
    }
    const std::size_t s = *current_;
    if (parsed.kind == LineKind::Key) {
        if (const auto k = keyNamed(sections_[s], written_[s], parsed.name)) {
            written_[s][*k] = true;
            put(held_);
            held_.clear();
            put(content.substr(0, parsed.valueBegin));
            putValue(s, *k);
            endLine(lineBreak);
            return;
        }
    }
    putFilled(content, lineBreak);
}

// Only a key line's name can be told from its start; a value that may still go on with blanks
// would move where the value begins.
std::size_t IniWriter::needed(std::string_view start) {
    const ParsedLine parsed = parseLine(start);
    if (!current_ || parsed.kind != LineKind::Key || parsed.valueBegin == start.size())
        return std::string_view::npos;
    const std::size_t s = *current_;
    if (!keyNamed(sections_[s], written_[s], parsed.name))
        return std::string_view::npos;
    return parsed.valueBegin;
}

void IniWriter::closeSection() {
    if (!current_)
        return;
    const std::size_t s = *current_;
    current_.reset();
    bool first = true;
    for (std::size_t k = 0; k < sections_[s].keys.size(); ++k) {
        if (written_[s][k])
            continue;
        if (first && !lastFilledEnded_)
            put(lineBreak());
        first = false;
        written_[s][k] = true;
        putKey(s, k);
    }
    put(held_);
    held_.clear();
}

void IniWriter::finish() {
    closeSection();
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (seen_[s])
            continue;
        if (!isLineBreakByte(lastByte_))
            put(lineBreak());
        put("[");
        put(sections_[s].name);
        put("]");
        put(lineBreak());
        for (std::size_t k = 0; k < sections_[s].keys.size(); ++k)
            putKey(s, k);
        lastByte_ = '\n';
    }
}

}  // namespace harumo
