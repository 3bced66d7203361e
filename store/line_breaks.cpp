#include <string>
#include <string_view>

#include "store/byte_scan.h"
#include "store/line_breaks.h"
#include "store/slot_file.h"

namespace harumo {

namespace {

constexpr std::string_view MARK_CRLF = "@[CRLF]";
constexpr std::string_view MARK_LF = "@[LF]";
constexpr std::string_view MARK_CR = "@[CR]";

}  // namespace

void appendEncodedLineBreaks(std::string& stored, std::string_view text) {
    stored.reserve(stored.size() + text.size() + text.size() / 8);
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t at = findLineBreak(text, pos);
        stored.append(text, pos, at - pos);
        if (at == text.size())
            break;
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            stored += MARK_CRLF;
            pos = at + 2;
        } else {
            stored += text[at] == '\r' ? MARK_CR : MARK_LF;
            pos = at + 1;
        }
    }
}

std::string encodeLineBreaks(std::string_view text) {
    std::string stored;
    appendEncodedLineBreaks(stored, text);
    return stored;
}

std::string decodeLineBreaks(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    std::size_t pos = 0;
    while (pos < stored.size()) {
        const std::size_t at = stored.find('@', pos);
        if (at == std::string_view::npos) {
            text.append(stored, pos);
            break;
        }
        text.append(stored, pos, at - pos);
        const std::string_view rest = stored.substr(at);
        if (rest.starts_with(MARK_CRLF)) {
            text += "\r\n";
            pos = at + MARK_CRLF.size();
        } else if (rest.starts_with(MARK_LF)) {
            text += '\n';
            pos = at + MARK_LF.size();
        } else if (rest.starts_with(MARK_CR)) {
            text += '\r';
            pos = at + MARK_CR.size();
        } else {
            text += '@';
            pos = at + 1;
        }
    }
    return text;
}

}  // namespace harumo
