#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace harumo {

// An INI file read the way the Windows private-profile functions read one, and written so that
// setting a few keys leaves every other byte of the file where it was.
//
// Reading: any run of CR and LF ends a line; a line whose first non-blank character is "[" and
// that holds a "]" starts a section; ";" lines and lines without "=" hold no key. Section and key
// names are trimmed and compared without regard to ASCII case. Only the first section of a name
// counts, and in it the first occurrence of a key. A value starts after the first "=", loses its
// leading blanks and one pair of matching quotes around it, and keeps its trailing blanks.

struct IniValue {
    std::string_view value;
    std::string_view line;  // the whole line, without its line break: its encoding is per line
};

// The value of each of keys in the first section called section; nullopt where there is none.
std::vector<std::optional<IniValue>> readIniValues(std::string_view file, std::string_view section,
                                                   std::span<const std::string_view> keys);

// Appends the value of keys[k] to out, as the file stores it; it must add no CR or LF.
using IniValueWriter = std::function<void(std::size_t k, std::string& out)>;

// The file with each of keys set to the value writeValue gives it. An existing key keeps its
// spelling and its line and has its value replaced; missing keys follow the last non-blank line of
// the section, in the order given; a missing section goes at the end of the file. New lines end as
// the file's first line does (CR LF in a file without a line break). valueBytes, the values'
// total size as far as known, spares the result growing step by step.
std::string writeIniValues(std::string_view file, std::string_view section,
                           std::span<const std::string_view> keys, const IniValueWriter& writeValue,
                           std::size_t valueBytes = 0);

struct IniEntry {
    std::string_view key;
    std::string_view value;
};

// writeIniValues with values at hand.
std::string writeIniValues(std::string_view file, std::string_view section,
                           std::span<const IniEntry> entries);

}  // namespace harumo
