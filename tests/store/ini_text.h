#pragma once

// The slot file's INI reader and writer over a whole text at hand, as the tests hand them files:
// the program itself streams a file through them a piece at a time.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_scan.h"
#include "store/ini_profile.h"

namespace harumo::test {

inline constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";

// Cuts a text at hand into lines for a sink, with no copy.
inline void splitLines(std::string_view text, LineSink& sink) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = findLineBreak(text, pos);
        std::size_t after = at;
        while (after < text.size() && isLineBreakByte(text[after]))
            ++after;
        sink.line(text.substr(pos, at - pos), text.substr(at, after - at));
        pos = after;
    }
}

inline std::vector<std::optional<IniValue>> readIniValues(std::string_view file,
                                                          std::string_view section,
                                                          std::span<const std::string_view> keys) {
    std::vector<std::optional<IniValue>> values(keys.size());
    const IniSection sections[] = {{section, keys}};
    IniReader reader{sections,
                     [&](std::size_t, std::size_t k, const IniValue& value) { values[k] = value; }};
    if (file.starts_with(UTF8_BOM))
        file.remove_prefix(UTF8_BOM.size());
    splitLines(file, reader);
    return values;
}

// Appends the value of keys[k] to out, as the file stores it; it must add no CR or LF.
using IniValueWriter = std::function<void(std::size_t k, std::string& out)>;

inline std::string writeIniValues(std::string_view file, std::string_view section,
                                  std::span<const std::string_view> keys,
                                  const IniValueWriter& writeValue) {
    std::string out;
    const IniSection sections[] = {{section, keys}};
    IniWriter writer{sections, [&](std::size_t, std::size_t k) { writeValue(k, out); },
                     [&](std::string_view bytes) { out += bytes; }};
    if (file.starts_with(UTF8_BOM)) {
        out += UTF8_BOM;
        file.remove_prefix(UTF8_BOM.size());
    }
    splitLines(file, writer);
    writer.finish();
    return out;
}

}  // namespace harumo::test
