// The clipboard of the Windows build, on Wine's own clipboard: both text forms, texts that the
// ANSI code page cannot hold, and a clipboard that another thread keeps open.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "store/win32_text.h"
#include "window/win32/clipboard.h"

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

    ClipboardRead read() { return getClipboardText(owner_); }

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

TEST_F(ClipboardWin32, TextsComeBackAsTheyWentAndCfTextHoldsTheCodePage) {
    std::string large;
    for (int i = 0; i < 200'000; ++i) {
        large += "行😀\r\n";
    }
    const std::string cases[] = {"",   "plain", "ハルモ　全角", "絵文字😀と简体字", "a\r\nb\nc\rd",
                                 large};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        ASSERT_TRUE(putClipboardText(owner_, text).ok());
        const ClipboardRead got = read();
        EXPECT_EQ(got.outcome, ClipboardRead::Outcome::Text);
        EXPECT_EQ(got.text, text);
        EXPECT_EQ(ansiOnClipboard(), toAnsi(text));
    }
}

TEST_F(ClipboardWin32, AnEmbeddedNulEndsTheTextAndInvalidUtf8IsReplacedNotLost) {
    ASSERT_TRUE(putClipboardText(owner_, std::string{"ab\0cd", 5}).ok());
    EXPECT_EQ(read().text, "ab");
    ASSERT_TRUE(putClipboardText(owner_, "x\xff\xfey").ok());
    EXPECT_EQ(read().text, "x\uFFFD\uFFFDy");
}

TEST_F(ClipboardWin32, AClipboardHeldElsewhereIsLeftAsItWas) {
    ASSERT_TRUE(putClipboardText(owner_, "kept").ok());
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder{[&] {
        const bool opened = OpenClipboard(nullptr) != 0;
        SetEvent(held);
        WaitForSingleObject(release, 5000);
        if (opened) {
            CloseClipboard();
        }
    }};
    WaitForSingleObject(held, 5000);
    const DWORD start = GetTickCount();
    EXPECT_FALSE(putClipboardText(owner_, "must not land").ok());
    EXPECT_EQ(read().outcome, ClipboardRead::Outcome::Unavailable);
    const DWORD waited = GetTickCount() - start;
    SetEvent(release);
    holder.join();
    CloseHandle(held);
    CloseHandle(release);
    EXPECT_GE(waited, 150u) << "each call retries for about 100 ms";
    const ClipboardRead after = read();
    EXPECT_EQ(after.outcome, ClipboardRead::Outcome::Text);
    EXPECT_EQ(after.text, "kept");
}

}  // namespace
}  // namespace harumo::win32
