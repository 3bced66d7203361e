#include "window/qt/x11_text_forms.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>

#include "store/utf8.h"

namespace harumo::qt {

namespace {

bool equalsIgnoringCase(std::string_view one, std::string_view other) {
    return std::equal(one.begin(), one.end(), other.begin(), other.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Best first; a target outside this list is not asked for.
constexpr std::array PREFERENCE{TextForm::Utf8, TextForm::Utf16, TextForm::CompoundText,
                                TextForm::PlainText, TextForm::Latin1};

std::size_t rankOf(TextForm form) {
    return static_cast<std::size_t>(std::find(PREFERENCE.begin(), PREFERENCE.end(), form) -
                                    PREFERENCE.begin());
}

void appendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string replacingInvalidUtf8(std::string bytes) {
    if (isValidUtf8(bytes)) {
        return bytes;
    }
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const CodePoint c = codePointAt(bytes, pos);
        if (c.valid) {
            out.append(bytes, pos, c.length);
        } else {
            out += REPLACEMENT_CHARACTER;
        }
        pos += c.length;
    }
    return out;
}

std::string fromLatin1(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes) {
        appendCodePoint(out, static_cast<unsigned char>(byte));
    }
    return out;
}

std::string fromUtf16(std::string_view bytes) {
    bool bigEndian = false;  // without a BOM: the order X11 programs write, little-endian
    std::size_t pos = 0;
    if (bytes.size() >= 2) {
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (first == 0xFE && second == 0xFF) {
            bigEndian = true;
            pos = 2;
        } else if (first == 0xFF && second == 0xFE) {
            pos = 2;
        }
    }
    const auto unitAt = [&](std::size_t at) -> char32_t {
        const auto low = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
        const auto high = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
        return static_cast<char32_t>(high << 8 | low);
    };
    std::string out;
    out.reserve(bytes.size() / 2 * 3 / 2);
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t unit = unitAt(pos);
        if (unit >= 0xD800 && unit < 0xDC00 && pos + 3 < bytes.size()) {
            const char32_t next = unitAt(pos + 2);
            if (next >= 0xDC00 && next < 0xE000) {
                appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                pos += 2;
                continue;
            }
        }
        appendCodePoint(out, unit >= 0xD800 && unit < 0xE000 ? U'\uFFFD' : unit);
    }
    if (pos < bytes.size()) {
        out += REPLACEMENT_CHARACTER;  // half a unit at the end
    }
    return out;
}

// Bytes in a character set that iconv knows, appended as UTF-8; what it cannot convert becomes
// U+FFFD, one per byte.
void appendConverted(std::string& out, const char* charset, std::string_view bytes) {
    if (bytes.empty()) {
        return;
    }
    const iconv_t cd = ::iconv_open("UTF-8", charset);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out += REPLACEMENT_CHARACTER;
        }
        return;
    }
    std::string in{bytes};
    char* inPos = in.data();
    std::size_t inLeft = in.size();
    while (inLeft > 0) {
        std::array<char, 4096> buffer{};
        char* put = buffer.data();
        std::size_t room = buffer.size();
        const std::size_t done = ::iconv(cd, &inPos, &inLeft, &put, &room);
        out.append(buffer.data(), static_cast<std::size_t>(put - buffer.data()));
        if (done == static_cast<std::size_t>(-1) && room == buffer.size()) {
            // Not a lack of room: a sequence it cannot read.
            out += REPLACEMENT_CHARACTER;
            ++inPos;
            --inLeft;
        }
    }
    ::iconv_close(cd);
}

// The character sets that COMPOUND_TEXT designates, by the final byte of their escape sequence.
enum class CharsetKind { Single94, Single96, Double94 };

struct Charset {
    CharsetKind kind;
    char final;
    const char* iconvName;  // nullptr: ASCII or Latin-1, converted here
    bool highBit;           // the bytes are given with their high bits set, as these forms want
    bool kana;              // JIS X 0201 katakana: EUC-JP wants 0x8E before each
};

constexpr std::array CHARSETS{
    Charset{CharsetKind::Single94, 'B', nullptr, false, false},  // ASCII
    Charset{CharsetKind::Single94, 'J', nullptr, false, false},  // JIS X 0201 Roman, as ASCII
    Charset{CharsetKind::Single94, 'I', "EUC-JP", true, true},   // JIS X 0201 katakana
    Charset{CharsetKind::Single96, 'A', nullptr, true, false},   // ISO 8859-1
    Charset{CharsetKind::Single96, 'B', "ISO-8859-2", true, false},
    Charset{CharsetKind::Single96, 'C', "ISO-8859-3", true, false},
    Charset{CharsetKind::Single96, 'D', "ISO-8859-4", true, false},
    Charset{CharsetKind::Single96, 'F', "ISO-8859-7", true, false},
    Charset{CharsetKind::Single96, 'G', "ISO-8859-6", true, false},
    Charset{CharsetKind::Single96, 'H', "ISO-8859-8", true, false},
    Charset{CharsetKind::Single96, 'L', "ISO-8859-5", true, false},
    Charset{CharsetKind::Single96, 'M', "ISO-8859-9", true, false},
    Charset{CharsetKind::Double94, 'A', "EUC-CN", true, false},  // GB 2312
    Charset{CharsetKind::Double94, 'B', "EUC-JP", true, false},  // JIS X 0208
    Charset{CharsetKind::Double94, 'C', "EUC-KR", true, false},  // KS C 5601
};

const Charset* findCharset(CharsetKind kind, char final) {
    for (const Charset& charset : CHARSETS) {
        if (charset.kind == kind && charset.final == final) {
            return &charset;
        }
    }
    return nullptr;
}

const Charset* const ASCII = findCharset(CharsetKind::Single94, 'B');
const Charset* const LATIN1 = findCharset(CharsetKind::Single96, 'A');

// COMPOUND_TEXT as the X11 Compound Text Encoding describes it: ASCII in GL and the right half of
// Latin-1 in GR at the start, other sets designated by escape sequences, UTF-8 between ESC % G
// and ESC % @, and extended segments that name their encoding. Direction marks are dropped.
class CompoundTextDecoder {
public:
    explicit CompoundTextDecoder(std::string_view bytes) : in_{bytes} {}

    std::string decode() {
        while (pos_ < in_.size()) {
            const auto byte = static_cast<unsigned char>(in_[pos_]);
            if (byte == 0x1B) {
                escape();
            } else if (byte == 0x9B) {
                skipDirection();
            } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) {
                put(ASCII, static_cast<char>(byte < 0x80 ? byte : '?'));
                ++pos_;
            } else {
                const bool right = byte >= 0x80;
                const Charset* set = right ? gr_ : gl_;
                if (set == nullptr) {
                    flush();
                    out_ += REPLACEMENT_CHARACTER;
                } else {
                    put(set, static_cast<char>(set->highBit ? (byte | 0x80) : (byte & 0x7F)));
                }
                ++pos_;
            }
        }
        flush();
        return std::move(out_);
    }

private:
    void escape() {
        const std::string_view rest = in_.substr(pos_ + 1);
        const auto at = [&](std::size_t i) { return i < rest.size() ? rest[i] : '\0'; };
        if (at(0) == '%' && at(1) == 'G') {
            utf8Segment();
            return;
        }
        if (at(0) == '%' && at(1) == '/') {
            extendedSegment();
            return;
        }
        const Charset* set = nullptr;
        bool toRight = false;
        std::size_t length = 3;
        switch (at(0)) {
            case '(':
            case ')':
                set = findCharset(CharsetKind::Single94, at(1));
                toRight = at(0) == ')';
                break;
            case '-':
                set = findCharset(CharsetKind::Single96, at(1));
                toRight = true;
                break;
            case '$':
                set = findCharset(CharsetKind::Double94, at(2));
                toRight = at(1) == ')';
                length = 4;
                break;
            default:
                length = 1;
                break;
        }
        if (length > 1) {
            // An unknown set leaves its half without a set: its characters cannot be read.
            (toRight ? gr_ : gl_) = set;
        }
        pos_ += length;
    }

    void utf8Segment() {
        pos_ += 3;
        const std::size_t end = in_.find("\x1B%@", pos_);
        const std::string_view text =
            in_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
        flush();
        out_ += replacingInvalidUtf8(std::string{text});
        pos_ = end == std::string_view::npos ? in_.size() : end + 3;
    }

    // ESC % / F M L name STX bytes: M and L give the length of name, STX and bytes.
    void extendedSegment() {
        if (pos_ + 6 > in_.size()) {
            pos_ = in_.size();
            return;
        }
        const std::size_t length = (static_cast<unsigned char>(in_[pos_ + 4]) & 0x7Fu) * 128 +
                                   (static_cast<unsigned char>(in_[pos_ + 5]) & 0x7Fu);
        const std::string_view segment = in_.substr(pos_ + 6, length);
        pos_ = std::min(in_.size(), pos_ + 6 + length);
        const std::size_t stx = segment.find('\x02');
        if (stx == std::string_view::npos) {
            return;
        }
        std::string name{segment.substr(0, stx)};
        for (char& c : name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        // "ISO10646-1" is UCS-2, big-endian; "BIG5-0" is iconv's BIG5.
        if (name == "ISO10646-1") {
            name = "UCS-2BE";
        } else if (name.ends_with("-0")) {
            name.resize(name.size() - 2);
        }
        flush();
        appendConverted(out_, name.c_str(), segment.substr(stx + 1));
    }

    void skipDirection() {
        while (pos_ < in_.size() && in_[pos_] != ']') {
            ++pos_;
        }
        ++pos_;
    }

    void put(const Charset* set, char byte) {
        if (set != pending_) {
            flush();
            pending_ = set;
        }
        if (set->kana) {
            run_ += '\x8E';
        }
        run_ += byte;
    }

    void flush() {
        if (pending_ == nullptr || pending_->iconvName == nullptr) {
            out_ += pending_ == LATIN1 ? fromLatin1(run_) : run_;
        } else {
            appendConverted(out_, pending_->iconvName, run_);
        }
        run_.clear();
        pending_ = nullptr;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    const Charset* gl_ = ASCII;
    const Charset* gr_ = LATIN1;
    const Charset* pending_ = nullptr;  // the set of the bytes in run_
    std::string run_;
    std::string out_;
};

}  // namespace

std::optional<TextForm> textFormOf(std::string_view atomName) {
    if (atomName == "UTF8_STRING" || equalsIgnoringCase(atomName, "text/plain;charset=utf-8")) {
        return TextForm::Utf8;
    }
    if (equalsIgnoringCase(atomName, "text/plain;charset=utf-16")) {
        return TextForm::Utf16;
    }
    if (atomName == "COMPOUND_TEXT") {
        return TextForm::CompoundText;
    }
    if (atomName == "TEXT" || equalsIgnoringCase(atomName, "text/plain")) {
        return TextForm::PlainText;
    }
    if (atomName == "STRING") {
        return TextForm::Latin1;
    }
    return std::nullopt;
}

std::vector<std::size_t> textTargetsByPreference(const std::vector<std::string>& targetNames) {
    std::vector<std::size_t> chosen;
    for (std::size_t i = 0; i < targetNames.size(); ++i) {
        if (textFormOf(targetNames[i])) {
            chosen.push_back(i);
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [&](std::size_t one, std::size_t other) {
        return rankOf(*textFormOf(targetNames[one])) < rankOf(*textFormOf(targetNames[other]));
    });
    return chosen;
}

std::string utf8FromForm(TextForm form, std::string bytes) {
    switch (form) {
        case TextForm::Utf8:
            return replacingInvalidUtf8(std::move(bytes));
        case TextForm::Utf16:
            return fromUtf16(bytes);
        case TextForm::CompoundText:
            return CompoundTextDecoder{bytes}.decode();
        case TextForm::PlainText:
            return isValidUtf8(bytes) ? std::move(bytes) : fromLatin1(bytes);
        case TextForm::Latin1:
            return fromLatin1(bytes);
    }
    return {};
}

std::string latin1Piece(std::string_view utf8, std::size_t& from, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(maxBytes, utf8.size() - std::min(from, utf8.size())));
    while (from < utf8.size() && out.size() < maxBytes) {
        const CodePoint c = codePointAt(utf8, from);
        out += c.valid && c.value < 0x100 ? static_cast<char>(c.value) : '?';
        from += c.length;
    }
    return out;
}

std::size_t latin1Length(std::string_view utf8) {
    std::size_t length = 0;
    for (std::size_t pos = 0; pos < utf8.size(); ++length) {
        pos += std::max<std::size_t>(validSequenceLength(utf8, pos), 1);
    }
    return length;
}

}  // namespace harumo::qt
