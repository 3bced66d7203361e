#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "store/codec_win32.h"
#include "store/narrow_codec.h"
#include "store/utf8.h"
#include "store/utf8_chunks.h"
#include "store/win32_text.h"

namespace harumo {

namespace {

// The ANSI bytes of a run of whole characters, or nothing when the code page has no exact form
// for every one of them: best-fit mappings (an "a" for an accented letter) would change the text
// silently.
std::optional<std::string> ansiExactly(std::string_view utf8) {
    const std::wstring wide = win32::widen(utf8);
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string ansi(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), needed,
                        nullptr, &usedDefault);
    if (usedDefault || win32::wideFromCodePage(CP_ACP, ansi) != wide) {
        return std::nullopt;
    }
    return ansi;
}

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
    // looked at once, a run at a time, before the first byte goes out.
    void putFromUtf8(const std::function<void(const Pieces&)>& value,
                     const Pieces& out) const override {
        if (GetACP() == CP_UTF8) {
            value(out);
            return;
        }
        bool exact = true;
        bool ascii = true;
        Utf8Validity readsAsUtf8;
        inRuns(value, [&](std::string_view run) {
            if (!exact) {
                return;
            }
            if (isAscii(run)) {
                readsAsUtf8.add(run);
                return;
            }
            ascii = false;
            const std::optional<std::string> ansi = ansiExactly(run);
            exact = ansi.has_value();
            if (exact) {
                readsAsUtf8.add(*ansi);
            }
        });
        // The reader takes every line that is valid UTF-8 as UTF-8, so ANSI bytes that happen to
        // form valid UTF-8 would come back as other characters.
        if (ascii || !exact || readsAsUtf8.valid()) {
            value(out);
            return;
        }
        inRuns(value, [&](std::string_view run) {
            if (isAscii(run)) {
                out(run);
            } else {
                out(win32::bytesInCodePage(CP_ACP, win32::widen(run), WC_NO_BEST_FIT_CHARS));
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
