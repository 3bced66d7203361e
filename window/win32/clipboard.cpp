#include "window/win32/clipboard.h"

#include <cstring>
#include <string>

#include "window/win32/system_failure.h"
#include "window/win32/text_convert.h"

namespace harumo::win32 {

namespace {

constexpr int OPEN_ATTEMPTS = 10;
constexpr DWORD OPEN_RETRY_MS = 10;

// Closes the clipboard when it goes out of scope, if it was opened.
class OpenClipboardScope {
public:
    explicit OpenClipboardScope(HWND owner) {
        for (int attempt = 0; attempt < OPEN_ATTEMPTS && !open_; ++attempt) {
            open_ = OpenClipboard(owner) != 0;
            if (!open_) {
                Sleep(OPEN_RETRY_MS);
            }
        }
    }
    ~OpenClipboardScope() {
        if (open_) {
            CloseClipboard();
        }
    }
    OpenClipboardScope(const OpenClipboardScope&) = delete;
    OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;

    bool open() const { return open_; }

private:
    bool open_ = false;
};

// A NUL-ended copy in movable global memory, as SetClipboardData requires.
HGLOBAL globalCopy(const void* data, std::size_t bytes, std::size_t nulBytes) {
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes + nulBytes);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* target = static_cast<unsigned char*>(GlobalLock(memory));
    if (target == nullptr) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    std::memset(target + bytes, 0, nulBytes);
    GlobalUnlock(memory);
    return memory;
}

bool setData(UINT format, HGLOBAL memory) {
    if (memory == nullptr) {
        return false;
    }
    if (SetClipboardData(format, memory) == nullptr) {
        GlobalFree(memory);  // still ours: the clipboard did not take it
        return false;
    }
    return true;
}

// The text of a clipboard handle, up to its first NUL and never past its memory.
template <typename Char>
std::basic_string<Char> textOf(HANDLE data) {
    const std::size_t capacity = GlobalSize(data) / sizeof(Char);
    const auto* chars = static_cast<const Char*>(GlobalLock(data));
    if (chars == nullptr) {
        return {};
    }
    std::size_t length = 0;
    while (length < capacity && chars[length] != Char{}) {
        ++length;
    }
    std::basic_string<Char> text{chars, length};
    GlobalUnlock(data);
    return text;
}

}  // namespace

Result putClipboardText(HWND owner, std::string_view utf8) {
    const OpenClipboardScope clipboard{owner};
    if (!clipboard.open()) {
        return systemFailure("the clipboard is held by another program");
    }
    if (EmptyClipboard() == 0) {
        return systemFailure("the clipboard could not be emptied");
    }
    const std::wstring wide = widen(utf8);
    const std::string ansi = toAnsi(utf8);
    // Both forms: CF_TEXT alone would lose what the ANSI code page cannot hold.
    const bool unicode = setData(
        CF_UNICODETEXT, globalCopy(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)));
    const bool text = setData(CF_TEXT, globalCopy(ansi.data(), ansi.size(), 1));
    if (!unicode || !text) {
        return systemFailure("the text could not be put on the clipboard");
    }
    return Result::success();
}

ClipboardRead getClipboardText(HWND owner) {
    const OpenClipboardScope clipboard{owner};
    if (!clipboard.open()) {
        return ClipboardRead{ClipboardRead::Outcome::Unavailable, {}};
    }
    if (IsClipboardFormatAvailable(CF_UNICODETEXT) != 0) {
        const HANDLE data = GetClipboardData(CF_UNICODETEXT);
        if (data == nullptr) {
            return ClipboardRead{ClipboardRead::Outcome::Unavailable, {}};
        }
        return ClipboardRead{ClipboardRead::Outcome::Text, narrow(textOf<wchar_t>(data))};
    }
    if (IsClipboardFormatAvailable(CF_TEXT) != 0) {
        const HANDLE data = GetClipboardData(CF_TEXT);
        if (data == nullptr) {
            return ClipboardRead{ClipboardRead::Outcome::Unavailable, {}};
        }
        return ClipboardRead{ClipboardRead::Outcome::Text, narrow(fromAnsi(textOf<char>(data)))};
    }
    return ClipboardRead{ClipboardRead::Outcome::NoText, {}};
}

}  // namespace harumo::win32
