#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/code_page_forms.h"
#include "store/codec_win32.h"
#include "store/narrow_codec.h"
#include "store/utf8.h"
#include "store/utf8_chunks.h"
#include "store/win32_text.h"

namespace harumo {

namespace {

// Each byte that begins a character of two in the ANSI code page, as the code page tells it.
const std::array<bool, 256>& leadBytes() {
    static const std::array<bool, 256> leads = [] {
        std::array<bool, 256> table{};
        for (unsigned byte = 0x80; byte < 0x100; ++byte) {
            table[byte] = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(byte)) != 0;
        }
        return table;
    }();
    return leads;
}

// The exact forms of the ANSI code page, learnt from one call to each converter over the whole
// basic plane; nothing for a code page of more than two bytes a character, or one that the
// converters do not answer a character per unit for: its runs go through the converters.
const CodePageForms* ansiCodePageForms() {
    static const std::optional<CodePageForms> forms = []() -> std::optional<CodePageForms> {
        CPINFO info{};
        if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize > 2) {
            return std::nullopt;
        }
        std::wstring units;
        for (unsigned unit = 0; unit < 0x10000; ++unit) {
            if (unit < 0xD800 || unit > 0xDFFF) {
                units += static_cast<wchar_t>(unit);
            }
        }
        const int size = static_cast<int>(units.size());
        std::string ansi(units.size() * 2, '\0');
        const int ansiSize = WideCharToMultiByte(CP_ACP, 0, units.data(), size, ansi.data(),
                                                 static_cast<int>(ansi.size()), nullptr, nullptr);
        std::wstring back(units.size(), L'\0');
        const int backSize = ansiSize <= 0 ? 0
                                           : MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiSize,
                                                                 back.data(), size);
        if (backSize <= 0) {
            return std::nullopt;
        }
        ansi.resize(static_cast<std::size_t>(ansiSize));
        back.resize(static_cast<std::size_t>(backSize));
        return CodePageForms::learn(std::u16string{units.begin(), units.end()}, ansi,
                                    std::u16string{back.begin(), back.end()}, leadBytes());
    }();
    return forms ? &*forms : nullptr;
}

// The UTF-8 of each character of the ANSI code page, as its converter reads the character alone
// (which is how it reads every run, a character at a time): one table for the bytes that stand
// alone and one for the pairs a lead byte begins, each entry empty where the converter reads
// nothing. Learnt with a call a character, once; nothing for a code page of more than two bytes a
// character, or with a character beyond the basic plane.
class CodePageReading {
public:
    static const CodePageReading* ofAnsiCodePage() {
        static const std::optional<CodePageReading> reading = learn();
        return reading ? &*reading : nullptr;
    }

    // What toUtf8 gives: a byte that begins no character the converter reads becomes U+FFFD, and
    // the next byte begins the next character.
    void append(std::string_view legacy, std::string& utf8) const {
        // A character becomes at most three bytes for each of its own. They are written in place,
        // an entry's four bytes at a time, into room for a block, so that little room is left
        // beyond the text.
        constexpr std::size_t BLOCK_BYTES = std::size_t{1} << 16;
        const std::array<bool, 256>& leads = leadBytes();
        utf8.reserve(utf8.size() + legacy.size() + legacy.size() / 2);
        std::size_t used = utf8.size();
        for (std::size_t pos = 0; pos < legacy.size();) {
            const std::size_t blockEnd = std::min(legacy.size(), pos + BLOCK_BYTES);
            utf8.resize(used + 3 * (blockEnd - pos) + 1);
            char* out = utf8.data() + used;
            while (pos < blockEnd) {
                const auto lead = static_cast<unsigned char>(legacy[pos]);
                // A lead byte with a bad trail byte spoils only itself: the trail may be ASCII.
                const Utf8* read = &replacement();
                std::size_t taken = 1;
                if (leads[lead] && pos + 1 < legacy.size()) {
                    const Utf8& pair =
                        pairs_[(lead << 8) | static_cast<unsigned char>(legacy[pos + 1])];
                    if (pair.length > 0) {
                        read = &pair;
                        taken = 2;
                    }
                } else if (singles_[lead].length > 0) {
                    read = &singles_[lead];
                }
                std::memcpy(out, read->bytes.data(), read->bytes.size());
                out += read->length;
                pos += taken;
            }
            used = static_cast<std::size_t>(out - utf8.data());
        }
        utf8.resize(used);
    }

private:
    struct Utf8 {
        std::array<char, 4> bytes{};
        std::size_t length = 0;
    };

    static const Utf8& replacement() {
        static const Utf8 entry = [] {
            Utf8 made;
            std::copy(REPLACEMENT_CHARACTER.begin(), REPLACEMENT_CHARACTER.end(),
                      made.bytes.begin());
            made.length = REPLACEMENT_CHARACTER.size();
            return made;
        }();
        return entry;
    }

    static std::optional<CodePageReading> learn() {
        CPINFO info{};
        if (!GetCPInfo(CP_ACP, &info) || info.MaxCharSize > 2) {
            return std::nullopt;
        }
        CodePageReading reading;
        const std::array<bool, 256>& leads = leadBytes();
        for (unsigned first = 0; first < 256; ++first) {
            const char one = static_cast<char>(first);
            if (!reading.read({&one, 1}, reading.singles_[first])) {
                return std::nullopt;
            }
            if (!leads[first]) {
                continue;
            }
            for (unsigned second = 0; second < 256; ++second) {
                const std::array<char, 2> two = {one, static_cast<char>(second)};
                if (!reading.read({two.data(), 2}, reading.pairs_[(first << 8) | second])) {
                    return std::nullopt;
                }
            }
        }
        return reading;
    }

    // False for a character that the table cannot hold: one beyond the basic plane.
    static bool read(std::string_view character, Utf8& entry) {
        std::array<wchar_t, 4> wide{};
        const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, character.data(),
                                              static_cast<int>(character.size()), wide.data(), 4);
        if (units <= 0) {
            return true;  // nothing read: the entry stays empty
        }
        if (units > 1) {
            return false;
        }
        const std::string utf8 = win32::narrow({wide.data(), 1});
        if (utf8.empty() || utf8.size() > 3) {
            return false;
        }
        std::copy(utf8.begin(), utf8.end(), entry.bytes.begin());
        entry.length = utf8.size();
        return true;
    }

    CodePageReading() : pairs_(std::size_t{1} << 16) {}

    std::array<Utf8, 256> singles_{};
    std::vector<Utf8> pairs_;
};

// Turns runs of UTF-8 into the ANSI code page, each with one call to each converter that it needs,
// into buffers that serve every run of a value.
class RunConverter {
public:
    // The ANSI bytes of a run of whole characters, or nothing when the code page has no exact
    // form for every one of them: best-fit mappings (an "a" for an accented letter) would change
    // the text silently. Good until the next run.
    std::optional<std::string_view> exactly(std::string_view utf8) {
        if (forms_ != nullptr) {
            ansi_.clear();
            if (!forms_->append(utf8, ansi_)) {
                return std::nullopt;
            }
            return ansi_;
        }
        const std::wstring_view wide = widened(utf8);
        BOOL usedDefault = FALSE;
        const std::string_view ansi = converted(wide, &usedDefault);
        if (ansi.empty() || usedDefault) {
            return std::nullopt;
        }
        // A code page unit never becomes more than one UTF-16 unit.
        back_.resize(ansi.size());
        const int back = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                             back_.data(), static_cast<int>(back_.size()));
        if (std::wstring_view{back_.data(), static_cast<std::size_t>(std::max(back, 0))} != wide) {
            return std::nullopt;
        }
        return ansi;
    }

    // The ANSI bytes of a run known to fit the code page.
    std::string_view ansi(std::string_view utf8) {
        if (forms_ != nullptr) {
            ansi_.clear();
            static_cast<void>(forms_->append(utf8, ansi_));
            return ansi_;
        }
        return converted(widened(utf8), nullptr);
    }

private:
    std::wstring_view widened(std::string_view utf8) {
        // A UTF-8 byte never becomes more than one UTF-16 unit.
        wide_.resize(utf8.size());
        const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                             wide_.data(), static_cast<int>(wide_.size()));
        return {wide_.data(), static_cast<std::size_t>(std::max(size, 0))};
    }

    std::string_view converted(std::wstring_view wide, BOOL* usedDefault) {
        ansi_.resize(wide.size() * maxCharBytes());
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                             static_cast<int>(wide.size()), ansi_.data(),
                                             static_cast<int>(ansi_.size()), nullptr, usedDefault);
        return {ansi_.data(), static_cast<std::size_t>(std::max(size, 0))};
    }

    static std::size_t maxCharBytes() {
        static const std::size_t bytes = [] {
            CPINFO info{};
            return GetCPInfo(CP_ACP, &info) ? std::max<std::size_t>(info.MaxCharSize, 1) : 4;
        }();
        return bytes;
    }

    const CodePageForms* forms_ = ansiCodePageForms();
    std::wstring wide_;
    std::wstring back_;
    std::string ansi_;
};

// The code page bytes of the first runs of a value, each run's where it ends, while they fit in
// CODE_PAGE_KEPT_BYTES; an ASCII run keeps nothing.
class KeptRuns {
public:
    void add(std::string_view bytes) {
        if (full_ || bytes_.size() + bytes.size() > CODE_PAGE_KEPT_BYTES) {
            full_ = true;
            return;
        }
        bytes_ += bytes;
        ends_.push_back(bytes_.size());
    }
    // The kept bytes of run n, or nothing when they were not kept.
    std::optional<std::string_view> run(std::size_t n) const {
        if (n >= ends_.size()) {
            return std::nullopt;
        }
        const std::size_t begin = n == 0 ? 0 : ends_[n - 1];
        return std::string_view{bytes_}.substr(begin, ends_[n] - begin);
    }

private:
    std::string bytes_;
    std::vector<std::size_t> ends_;
    bool full_ = false;
};

std::size_t ansiCharLength(std::string_view legacy, std::size_t pos) {
    const bool lead = leadBytes()[static_cast<unsigned char>(legacy[pos])];
    return lead && pos + 1 < legacy.size() ? 2 : 1;
}

// Where a run of ANSI bytes that begins at pos, a character's first byte, ends: near the run's
// size, after a whole character. A trail byte may look like a lead byte, so only a walk from a
// known start finds where the characters begin.
std::size_t runEnd(std::string_view legacy, std::size_t pos) {
    const std::size_t goal = pos + std::min(CODE_PAGE_RUN_BYTES, legacy.size() - pos);
    while (pos < goal) {
        pos += ansiCharLength(legacy, pos);
    }
    return pos;
}

class AnsiCodePageCodec final : public NarrowCodec {
public:
    std::string toUtf8(std::string_view legacy) const override {
        // A line that is not UTF-8 under a UTF-8 code page has only its bad bytes to lose.
        if (GetACP() == CP_UTF8) {
            return validUtf8Of(legacy);
        }
        std::string utf8;
        if (const CodePageReading* reading = CodePageReading::ofAnsiCodePage()) {
            reading->append(legacy, utf8);
            return utf8;
        }
        for (std::size_t pos = 0; pos < legacy.size();) {
            const std::size_t end = runEnd(legacy, pos);
            const std::wstring run = win32::wideFromCodePage(CP_ACP, legacy.substr(pos, end - pos),
                                                             MB_ERR_INVALID_CHARS);
            if (!run.empty()) {
                utf8 += win32::narrow(run);
                pos = end;
            } else {
                pos = appendByCharacter(utf8, legacy, pos, end);
            }
        }
        return utf8;
    }

    std::string fromUtf8(std::string_view utf8) const override {
        std::string written;
        putFromUtf8([&](const Pieces& put) { put(utf8); },
                    [&](std::string_view bytes) { written += bytes; });
        return written;
    }

    // The code page is used only where it holds every character of the value, so the value is
    // looked at once, a run at a time, before the first byte goes out. The bytes that look gives
    // are kept for the write, up to a limit.
    void putFromUtf8(const std::function<void(const Pieces&)>& value,
                     const Pieces& out) const override {
        if (GetACP() == CP_UTF8) {
            value(out);
            return;
        }
        bool exact = true;
        bool ascii = true;
        Utf8Validity readsAsUtf8;
        RunConverter converter;
        KeptRuns kept;
        inRuns(value, [&](std::string_view run) {
            if (!exact) {
                return;
            }
            if (isAscii(run)) {
                readsAsUtf8.add(run);
                kept.add({});
                return;
            }
            ascii = false;
            const std::optional<std::string_view> ansi = converter.exactly(run);
            exact = ansi.has_value();
            if (exact) {
                readsAsUtf8.add(*ansi);
                kept.add(*ansi);
            }
        });
        // The reader takes every line that is valid UTF-8 as UTF-8, so ANSI bytes that happen to
        // form valid UTF-8 would come back as other characters.
        if (ascii || !exact || readsAsUtf8.valid()) {
            value(out);
            return;
        }
        std::size_t n = 0;
        inRuns(value, [&](std::string_view run) {
            const std::optional<std::string_view> keptRun = kept.run(n++);
            if (isAscii(run)) {
                out(run);
            } else {
                out(keptRun ? *keptRun : converter.ansi(run));
            }
        });
    }

private:
    static void inRuns(const std::function<void(const Pieces&)>& value, const Pieces& run) {
        Utf8Chunks runs{CODE_PAGE_RUN_BYTES, run};
        value([&](std::string_view piece) { runs.add(piece); });
        runs.finish();
    }

    // The code page's own converter substitutes its default character for what it cannot decode;
    // the file's reader promises U+FFFD instead, one per undecodable character. Goes on from pos to
    // end, or one character past it, and says where it stopped.
    static std::size_t appendByCharacter(std::string& utf8, std::string_view legacy,
                                         std::size_t pos, std::size_t end) {
        while (pos < end) {
            const std::size_t length = ansiCharLength(legacy, pos);
            const std::wstring one =
                win32::wideFromCodePage(CP_ACP, legacy.substr(pos, length), MB_ERR_INVALID_CHARS);
            if (one.empty()) {
                // A lead byte with a bad trail byte spoils only itself: the trail may be ASCII.
                utf8 += REPLACEMENT_CHARACTER;
                pos += 1;
            } else {
                utf8 += win32::narrow(one);
                pos += length;
            }
        }
        return pos;
    }
};

}  // namespace

const NarrowCodec& platformCodec() {
    static const AnsiCodePageCodec codec;
    return codec;
}

}  // namespace harumo
