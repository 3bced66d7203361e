#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/byte_scan.h"

namespace harumo {

// The markers a stored text spells its line breaks with, and the one that keeps an "@" that would
// otherwise start a marker. A reader that knows no MARK_AT shows it as text, which is what a text
// that holds a marker meant in the first place; harumo reads each back exactly.
inline constexpr std::string_view MARK_CRLF = "@[CRLF]";
inline constexpr std::string_view MARK_LF = "@[LF]";
inline constexpr std::string_view MARK_CR = "@[CR]";
inline constexpr std::string_view MARK_AT = "@[@]";

// Whether the "@" that starts rest would be read back as the start of a marker.
inline bool startsMarker(std::string_view rest) {
    return rest.starts_with(MARK_CRLF) || rest.starts_with(MARK_LF) || rest.starts_with(MARK_CR) ||
           rest.starts_with(MARK_AT);
}

// The stored form of text, handed to put in pieces (runs of the text and markers), so that a large
// value goes straight into a writer's buffer without a copy of its own.
template <typename Put>
void putEncodedLineBreaks(std::string_view text, Put&& put) {
    std::size_t pos = 0;
    for (;;) {
        const std::size_t found = findMarkedByte(text, pos);
        if (found > pos)
            put(text.substr(pos, found - pos));
        if (found == text.size())
            return;
        if (text[found] == '@') {
            put(startsMarker(text.substr(found)) ? MARK_AT : std::string_view{"@"});
            pos = found + 1;
            continue;
        }
        const bool pair = text[found] == '\r' && found + 1 < text.size() && text[found + 1] == '\n';
        put(pair ? MARK_CRLF : text[found] == '\r' ? MARK_CR : MARK_LF);
        pos = found + (pair ? 2 : 1);
    }
}

// The stored form of text onto the end of stored, so that a value can be built without another
// copy: CR LF -> "@[CRLF]", lone LF -> "@[LF]", lone CR -> "@[CR]", and an "@" that would start
// one of these (or "@[@]" itself) -> "@[@]".
void appendEncodedLineBreaks(std::string& stored, std::string_view text);

// How a large value is decoded on several threads: in parts of about partBytes, on up to threads
// threads. A value shorter than two parts is decoded on the calling thread alone.
struct DecodeSplit {
    std::size_t partBytes;
    unsigned threads;
    static DecodeSplit forThisMachine();  // a megabyte a part, on the machine's cores
};

// The text that stored spells, each marker read back as what it stands for, onto the end of text,
// up to the first NUL of stored, in the same pass as a look at whether the whole of stored is
// valid UTF-8; when it is not, text is left as it was and the answer is false.
bool appendDecodedUtf8(std::string& text, std::string_view stored);
// The same, with the value cut as split says; the text is the same however it is cut.
bool appendDecodedUtf8(std::string& text, std::string_view stored, const DecodeSplit& split);

}  // namespace harumo
