#include "window/win32/clipboard.h"

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "store/win32_text.h"
#include "window/win32/system_failure.h"

namespace harumo::win32 {

namespace {

constexpr DWORD OPEN_RETRY_MS = 10;

// Closes the clipboard when it goes out of scope, if it was opened. Another program may hold the
// clipboard open for a moment (a clipboard viewer, a program in the middle of a copy): it is
// asked again until openBy.
class OpenClipboardScope {
public:
    OpenClipboardScope(HWND owner, ClipboardDeadline openBy) {
        for (;;) {
            open_ = OpenClipboard(owner) != 0;
            if (open_ || std::chrono::steady_clock::now() >= openBy) {
                break;
            }
            Sleep(OPEN_RETRY_MS);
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

struct GlobalMemoryDeleter {
    void operator()(HGLOBAL memory) const { GlobalFree(memory); }
};

// Global memory that is ours to free until SetClipboardData takes it.
using GlobalMemory = std::unique_ptr<void, GlobalMemoryDeleter>;

// A NUL-ended copy in movable global memory, as SetClipboardData requires.
GlobalMemory globalCopy(const void* data, std::size_t bytes, std::size_t nulBytes) {
    GlobalMemory memory{GlobalAlloc(GMEM_MOVEABLE, bytes + nulBytes)};
    if (!memory) {
        return nullptr;
    }
    auto* target = static_cast<unsigned char*>(GlobalLock(memory.get()));
    if (target == nullptr) {
        return nullptr;
    }
    std::memcpy(target, data, bytes);
    std::memset(target + bytes, 0, nulBytes);
    GlobalUnlock(memory.get());
    return memory;
}

bool setData(UINT format, GlobalMemory& memory) {
    if (SetClipboardData(format, memory.get()) == nullptr) {
        return false;
    }
    static_cast<void>(memory.release());  // the clipboard's now
    return true;
}

// The text of a clipboard handle, up to its first NUL and never past its memory; nothing when
// the memory cannot be read, which is not the same as an empty text.
template <typename Char>
std::optional<std::basic_string<Char>> textOf(HANDLE data) {
    if (data == nullptr) {
        return std::nullopt;
    }
    const std::size_t capacity = GlobalSize(data) / sizeof(Char);
    const auto* chars = static_cast<const Char*>(GlobalLock(data));
    if (chars == nullptr) {
        return std::nullopt;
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

Result putClipboardText(HWND owner, std::string_view utf8, ClipboardDeadline openBy) {
    // Whatever can fail, and the conversion of a long text, comes before the clipboard is
    // opened: a failure then leaves the clipboard as it was, and nobody waits for the copy.
    const std::wstring wide = widen(utf8);
    const std::string ansi = toAnsi(wide);
    // Both forms: CF_TEXT alone would lose what the ANSI code page cannot hold.
    GlobalMemory unicode = globalCopy(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t));
    GlobalMemory text = unicode ? globalCopy(ansi.data(), ansi.size(), 1) : nullptr;
    if (!unicode || !text) {
        return systemFailure("no memory for the clipboard's text");
    }
    const OpenClipboardScope clipboard{owner, openBy};
    if (!clipboard.open()) {
        return systemFailure("the clipboard is held by another program");
    }
    if (EmptyClipboard() == 0) {
        return systemFailure("the clipboard could not be emptied");
    }
    const bool unicodeSet = setData(CF_UNICODETEXT, unicode);
    const bool textSet = setData(CF_TEXT, text);
    if (!unicodeSet || !textSet) {
        return systemFailure("the text could not be put on the clipboard");
    }
    return Result::success();
}

ClipboardRead getClipboardText(HWND owner, ClipboardDeadline openBy) {
    std::optional<std::wstring> wide;
    {
        const OpenClipboardScope clipboard{owner, openBy};
        if (!clipboard.open()) {
            return ClipboardRead{ClipboardRead::Outcome::Unavailable, {}};
        }
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) != 0) {
            wide = textOf<wchar_t>(GetClipboardData(CF_UNICODETEXT));
        } else if (IsClipboardFormatAvailable(CF_TEXT) != 0) {
            if (const auto ansi = textOf<char>(GetClipboardData(CF_TEXT))) {
                wide = fromAnsi(*ansi);
            }
        } else {
            return ClipboardRead{ClipboardRead::Outcome::NoText, {}};
        }
    }
    // Converted once the clipboard is closed again, so that other programs need not wait.
    if (!wide) {
        // Listed, and then not handed over: an owner that failed to render it.
        return ClipboardRead{ClipboardRead::Outcome::Refused, {}};
    }
    return ClipboardRead{ClipboardRead::Outcome::Text, narrow(*wide)};
}

}  // namespace harumo::win32
