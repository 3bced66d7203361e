#include "store/win32_text.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "store/display_path.h"

namespace harumo {
namespace {

TEST(DisplayPath, ShowsAPathAsPeopleKnowIt) {
    struct Case {
        const wchar_t* path;
        const char* shown;
    };
    const Case cases[] = {
        {L"C:\\Tools\\date.ini", "C:\\Tools\\date.ini"},
        {L"\\\\?\\C:\\Tools\\date.ini", "C:\\Tools\\date.ini"},
        {L"\\\\?\\UNC\\server\\share\\date.ini", "\\\\server\\share\\date.ini"},
        {L"C:\\\u30cf\u30eb\u30e2\\date.ini", "C:\\\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2\\date.ini"},
        // A lone surrogate, which NTFS allows in a name: shown, not thrown.
        {L"C:\\\xD800x\\date.ini", "C:\\\xEF\xBF\xBDx\\date.ini"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(displayPath(std::filesystem::path{c.path}), c.shown);
}

TEST(SystemErrorText, GivesTheSystemsWordsAndTheCode) {
    const std::string text = win32::systemErrorText(ERROR_ACCESS_DENIED);
    EXPECT_GT(text.size(), std::string{" (error 5)"}.size()) << text;
    EXPECT_EQ(text.substr(text.size() - 10), " (error 5)") << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(win32::systemErrorText(0xFFFFFFF0ul).substr(0, 7), "(error ");
}

TEST(Widen, RoundTripsUtf8AndReplacesWhatIsNotValid) {
    EXPECT_EQ(win32::narrow(win32::widen("\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 x")),
              "\xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2 x");
    EXPECT_EQ(win32::widen("a\xFF"), std::wstring{L"a\uFFFD"});
    EXPECT_EQ(win32::widen(""), std::wstring{});
}

}  // namespace
}  // namespace harumo
