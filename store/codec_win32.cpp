#include <windows.h>

#include <string>
#include <string_view>

#include "store/narrow_codec.h"
#include "store/utf8.h"
#include "store/win32_text.h"

namespace harumo {

namespace {

// The ANSI bytes of a text, or nothing when the code page has no exact form for every character:
// best-fit mappings (an "a" for an accented letter) would change the text silently.
bool ansiExactly(std::wstring_view wide, std::string& ansi) {
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int needed = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault) {
        return false;
    }
    ansi.assign(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), needed,
                        nullptr, &usedDefault);
    return !usedDefault && win32::wideFromCodePage(CP_ACP, ansi) == wide;
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::size_t ansiCharLength(std::string_view legacy, std::size_t pos) {
    const bool lead = IsDBCSLeadByteEx(CP_ACP, static_cast<BYTE>(legacy[pos])) != 0;
    return lead && pos + 1 < legacy.size() ? 2 : 1;
}

class AnsiCodePageCodec final : public NarrowCodec {
public:
    std::string toUtf8(std::string_view legacy) const override {
        const std::wstring whole = win32::wideFromCodePage(CP_ACP, legacy, MB_ERR_INVALID_CHARS);
        if (!whole.empty() || legacy.empty()) {
            return win32::narrow(whole);
        }
        return toUtf8ByCharacter(legacy);
    }

    std::string fromUtf8(std::string_view utf8) const override {
        if (isAscii(utf8) || GetACP() == CP_UTF8) {
            return std::string{utf8};
        }
        std::string ansi;
        // The reader takes every line that is valid UTF-8 as UTF-8, so ANSI bytes that happen to
        // form valid UTF-8 would come back as other characters.
        if (ansiExactly(win32::widen(utf8), ansi) && !isValidUtf8(ansi)) {
            return ansi;
        }
        return std::string{utf8};
    }

private:
    // The code page's own converter substitutes its default character for what it cannot decode;
    // the file's reader promises U+FFFD instead, one per undecodable character.
    static std::string toUtf8ByCharacter(std::string_view legacy) {
        std::string utf8;
        for (std::size_t pos = 0; pos < legacy.size();) {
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
        return utf8;
    }
};

}  // namespace

const NarrowCodec& platformCodec() {
    static const AnsiCodePageCodec codec;
    return codec;
}

}  // namespace harumo
