// The clipboard of the Windows build, on Wine's own clipboard: both text forms, texts that the
// ANSI code page cannot hold, a clipboard that another thread keeps open, and an owner that
// hangs while it renders or while the clipboard is emptied under it.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "store/win32_text.h"
#include "window/win32/clipboard.h"
#include "window/win32/clipboard_worker.h"

namespace harumo::win32 {
namespace {

class ClipboardWin32 : public ::testing::Test {
protected:
    // EmptyClipboard makes the opening window the owner; without one, SetClipboardData fails.
    void SetUp() override {
        owner_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override { DestroyWindow(owner_); }

    static ClipboardDeadline within(DWORD ms) {
        return std::chrono::steady_clock::now() + std::chrono::milliseconds{ms};
    }
    ClipboardRead read(DWORD openWithinMs = 1000) {
        return getClipboardText(owner_, within(openWithinMs));
    }
    Result put(std::string_view text, DWORD openWithinMs = 1000) {
        return putClipboardText(owner_, text, within(openWithinMs));
    }

    HWND owner_ = nullptr;
};

std::string ansiOnClipboard() {
    std::string text;
    if (OpenClipboard(nullptr) != 0) {
        if (const HANDLE data = GetClipboardData(CF_TEXT)) {
            if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
                text = chars;
                GlobalUnlock(data);
            }
        }
        CloseClipboard();
    }
    return text;
}

TEST_F(ClipboardWin32, TextsComeBackAsTheyWent) {
    std::string large;
    for (int i = 0; i < 200'000; ++i) {
        large += "行😀\r\n";
    }
    const std::string cases[] = {"",   "plain", "ハルモ　全角", "絵文字😀と简体字", "a\r\nb\nc\rd",
                                 large};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        ASSERT_TRUE(put(text).ok());
        const ClipboardRead got = read();
        EXPECT_EQ(got.outcome, ClipboardRead::Outcome::Text);
        EXPECT_EQ(got.text, text);
    }
}

// What a program that knows only CF_TEXT reads, in code page 932 as the tests run: Japanese in
// its Shift_JIS bytes, and a question mark for each character that the code page lacks.
TEST_F(ClipboardWin32, CfTextHoldsTheTextInTheCodePage) {
    ASSERT_EQ(GetACP(), 932u);
    const struct {
        std::string text;
        std::string ansi;
    } cases[] = {
        {"plain\r\nlines", "plain\r\nlines"},
        {"ハルモ　全角", "\x83\x6e\x83\x8b\x83\x82\x81\x40\x91\x53\x8a\x70"},
        {"絵文字と简体字", "\x8a\x47\x95\xb6\x8e\x9a\x82\xc6?\x91\xcc\x8e\x9a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(put(c.text).ok());
        EXPECT_EQ(ansiOnClipboard(), c.ansi);
    }
}

TEST_F(ClipboardWin32, AnEmbeddedNulEndsTheTextAndInvalidUtf8IsReplacedNotLost) {
    ASSERT_TRUE(put(std::string{"ab\0cd", 5}).ok());
    EXPECT_EQ(read().text, "ab");
    ASSERT_TRUE(put("x\xff\xfey").ok());
    EXPECT_EQ(read().text, "x\uFFFD\uFFFDy");
}

// Another program that holds the clipboard open for a moment is waited for, up to the bound;
// one that holds it longer leaves the clipboard as it was.
TEST_F(ClipboardWin32, AClipboardHeldElsewhereIsWaitedForUpToTheBound) {
    const struct {
        const char* name;
        DWORD heldMs;
        DWORD boundMs;
        bool opened;
    } cases[] = {
        {"held past the bound", 3000, 200, false},
        {"held for a moment", 400, 5000, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ASSERT_TRUE(put("kept").ok());
        HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        std::thread holder{[&] {
            const bool opened = OpenClipboard(nullptr) != 0;
            SetEvent(held);
            Sleep(each.heldMs);
            if (opened) {
                CloseClipboard();
            }
        }};
        WaitForSingleObject(held, 5000);
        const ULONGLONG start = GetTickCount64();
        const ClipboardRead during = read(each.boundMs);
        const ULONGLONG waited = GetTickCount64() - start;
        const Result putDuring = put("put while held", each.boundMs);
        holder.join();
        CloseHandle(held);
        if (each.opened) {
            EXPECT_EQ(during.outcome, ClipboardRead::Outcome::Text);
            EXPECT_EQ(during.text, "kept");
            EXPECT_GE(waited, each.heldMs - 100) << "read before the holder let go";
            EXPECT_TRUE(putDuring.ok());
            EXPECT_EQ(read().text, "put while held");
        } else {
            EXPECT_EQ(during.outcome, ClipboardRead::Outcome::Unavailable);
            EXPECT_GE(waited, each.boundMs - 50) << "gave up before the bound";
            EXPECT_LT(waited, each.heldMs - 500) << "waited past the bound";
            EXPECT_FALSE(putDuring.ok());
            EXPECT_EQ(read().text, "kept");
        }
    }
}

enum class Rendering { Late, Never, OnTimeButLetsGoLate };

// An owner that offers its text but renders it only when asked, and then takes its time, or
// renders nothing at all, or takes its time instead when another program empties the clipboard.
class LateRenderer {
public:
    explicit LateRenderer(DWORD hangMs, Rendering rendering = Rendering::Late)
        : hangMs_{hangMs}, rendering_{rendering}, thread_{[this] { run(); }} {
        WaitForSingleObject(ready_, 5000);
    }
    ~LateRenderer() {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
        CloseHandle(ready_);
    }
    LateRenderer(const LateRenderer&) = delete;
    LateRenderer& operator=(const LateRenderer&) = delete;

private:
    static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<LateRenderer*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        const bool letsGoLate = self->rendering_ == Rendering::OnTimeButLetsGoLate;
        if (message == WM_DESTROYCLIPBOARD && letsGoLate) {
            Sleep(self->hangMs_);
            return 0;
        }
        if (message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT) {
            if (!letsGoLate) {
                Sleep(self->hangMs_);
            }
            if (self->rendering_ == Rendering::Never) {
                return 0;
            }
            static constexpr wchar_t LATE[] = L"late text";
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof(LATE));
            std::memcpy(GlobalLock(memory), LATE, sizeof(LATE));
            GlobalUnlock(memory);
            SetClipboardData(CF_UNICODETEXT, memory);
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void run() {
        threadId_ = GetCurrentThreadId();
        const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                            GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc));
        if (OpenClipboard(window) != 0) {
            EmptyClipboard();
            SetClipboardData(CF_UNICODETEXT, nullptr);  // rendered when asked for
            CloseClipboard();
        }
        MSG message{};
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // this thread's queue, before ready
        SetEvent(ready_);
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        DestroyWindow(window);
    }

    DWORD hangMs_;
    Rendering rendering_;
    HANDLE ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD threadId_ = 0;
    std::thread thread_;
};

TEST_F(ClipboardWin32, AnOwnerThatHangsWhileRenderingIsLeftBehindAndItsTextComesLater) {
    const LateRenderer owner{1500};
    const ULONGLONG start = GetTickCount64();
    EXPECT_EQ(readClipboardWithin(std::chrono::milliseconds{300}).outcome,
              ClipboardRead::Outcome::TimedOut);
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_LT(waited, 1000u) << "the wait ends at its limit, not when the owner answers";
    // The worker left behind is still inside the clipboard: a second paste does not wait too.
    EXPECT_EQ(readClipboardWithin(std::chrono::milliseconds{300}).outcome,
              ClipboardRead::Outcome::Unavailable);
    Sleep(2000);
    const ClipboardRead late = readClipboardWithin(std::chrono::milliseconds{5000});
    EXPECT_EQ(late.outcome, ClipboardRead::Outcome::Text);
    EXPECT_EQ(late.text, "late text");
}

// Wine's own wait for an owner that is told to let go ends after five seconds, so the test's
// owner answers before that, and the limit is shorter still.
TEST_F(ClipboardWin32, AnOwnerThatHangsWhileLettingGoCostsTheCopyItsLimitAndTheTextLandsLater) {
    const LateRenderer owner{1500, Rendering::OnTimeButLetsGoLate};
    const auto text = std::make_shared<const std::string>("copied");
    const ULONGLONG start = GetTickCount64();
    EXPECT_FALSE(putClipboardTextWithin(text, std::chrono::milliseconds{300}).ok());
    EXPECT_LT(GetTickCount64() - start, 1000u) << "the wait ends at its limit";
    // The worker left behind is still inside the clipboard: neither direction waits too.
    EXPECT_FALSE(putClipboardTextWithin(text, std::chrono::milliseconds{300}).ok());
    EXPECT_EQ(readClipboardWithin(std::chrono::milliseconds{300}).outcome,
              ClipboardRead::Outcome::Unavailable);
    ClipboardRead late{ClipboardRead::Outcome::Unavailable, {}};
    for (int tries = 0; tries < 100 && late.outcome == ClipboardRead::Outcome::Unavailable;
         ++tries) {
        Sleep(50);
        late = readClipboardWithin(std::chrono::milliseconds{5000});
    }
    EXPECT_EQ(late.outcome, ClipboardRead::Outcome::Text);
    EXPECT_EQ(late.text, "copied");
    EXPECT_EQ(ansiOnClipboard(), "copied");
}

TEST_F(ClipboardWin32, AnOwnerThatOffersTextAndRendersNoneRefusesIt) {
    const LateRenderer owner{0, Rendering::Never};
    EXPECT_EQ(readClipboardWithin(std::chrono::milliseconds{5000}).outcome,
              ClipboardRead::Outcome::Refused);
}

}  // namespace
}  // namespace harumo::win32
