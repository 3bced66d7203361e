#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "window/outside_change_ui.h"
#include "window/window_ui.h"

namespace harumo::testing {

// A count that another thread may raise; copied as its value so that a fake can be reset.
struct SharedCount {
    std::atomic<int> value{0};
    SharedCount() = default;
    SharedCount(const SharedCount& other) : value{other.value.load()} {}
    SharedCount& operator=(const SharedCount& other) {
        value = other.value.load();
        return *this;
    }
    operator int() const { return value.load(); }
    void operator++() { ++value; }
};

// What a row shows to the eye, for the tests that leave its words to the ones about them.
struct RowFace {
    std::string flag;
    Colorref color;
    bool pasteEnabled;
    std::string label;
    bool operator==(const RowFace&) const = default;
};

// Records every request the window's behaviour makes, and answers as a test tells it to.
class FakeWindowUi : public WindowUi, public OutsideChangeUi {
public:
    // What the toolkit was asked, in order: "topmost on", "row 3", "title ...", "hide", ...
    std::vector<std::string> calls;
    std::array<RowFace, SLOT_COUNT> rows{};
    std::array<RowLook, SLOT_COUNT> looks{};  // the whole of what each row was last given
    RowWording wording{{"Slot %1", "Slot %1: %2 - copy", "Slot %1: empty - copy", "Into slot %1",
                        "Slot %1 lock: grey", "Slot %1 lock: red", "Slot %1 lock: green"},
                       {"(empty)", "[locked]", "(%1 more)", "(%1 or more)", "(goes on)"},
                       {"Take the clipboard in", "Locked", "Click to copy:"}};
    std::string title;
    bool windowShown = true;
    bool trayIconShown = false;
    // Times the window was left hidden with no icon to bring it back (the close sequence aside).
    int leftOutOfReach = 0;
    int beeps = 0;

    // What the clipboard holds and whether it can be used.
    ClipboardRead clipboard{ClipboardRead::Outcome::NoText, {}};
    bool clipboardWritable = true;
    bool desktopHasTray = true;
    bool trayShowsIcons = true;  // false: a tray that takes icons and never shows them
    std::vector<std::chrono::milliseconds> trayIconChecks;  // every start of the check timer
    std::deque<SaveFailureChoice> answersAfterFailedSave;
    std::vector<std::string> failedSaveQuestions;
    std::vector<SaveRetry> offeredRetries;
    std::deque<LoadFailureChoice> answersAfterFailedLoad;
    std::vector<std::string> failedLoadQuestions;
    std::deque<std::optional<std::filesystem::path>> otherSlotFiles;  // the save dialog's answers
    int abandonedQuestions = 0;
    std::vector<std::string> saveProblems;  // shown without a question
    std::vector<std::string> historyProblems;
    std::vector<std::chrono::milliseconds> saveTimers;
    SharedCount savesFinished;  // posted from the save's own thread
    std::vector<std::string> consoleMessages;
    // Runs while the question about a failed save is open, as the toolkit's event loop would.
    std::function<void()> whileAsked;
    // Runs while a copy or paste waits for the clipboard, as the toolkit's event loop would.
    std::function<void()> whileClipboardWaits;
    // Runs while the tray is told to drop the icon: a tray asked across programs hands this
    // program the requests sent to it meanwhile, as a Windows shell does.
    std::function<void()> whileTrayIconRemoved;
    std::function<void()> whileRaised;  // a system that activates the window as it raises it

    void showRow(SlotIndex n, const RowLook& look) override {
        rows[static_cast<std::size_t>(n)] = {look.flag, look.color, look.pasteEnabled, look.label};
        looks[static_cast<std::size_t>(n)] = look;
        calls.push_back("row " + std::to_string(n));
    }
    const RowWording& rowWording() override { return wording; }
    void setTitle(std::string_view text) override {
        title = text;
        calls.push_back("title " + title);
    }
    void setTopmost(Topmost topmost) override {
        calls.push_back(topmost == Topmost::On ? "topmost on" : "topmost off");
    }
    Result putClipboardText(SlotBoard::SharedText shared) override {
        const std::string& text = *shared;
        calls.push_back("put clipboard");
        if (whileClipboardWaits) {
            std::exchange(whileClipboardWaits, nullptr)();
        }
        if (!clipboardWritable) {
            return Result::failure("the clipboard is held by another program");
        }
        clipboard = {ClipboardRead::Outcome::Text, std::string{text}};
        return Result::success();
    }
    ClipboardRead getClipboardText() override {
        calls.push_back("get clipboard");
        if (whileClipboardWaits) {
            std::exchange(whileClipboardWaits, nullptr)();
        }
        return clipboard;
    }
    void hideWindow() override {
        windowShown = false;
        leftOutOfReach += trayIconShown ? 0 : 1;
        calls.push_back("hide");
    }
    void showWindow() override {
        windowShown = true;
        calls.push_back("show");
    }
    void raiseWindow() override {
        calls.push_back("raise");
        if (whileRaised) {
            whileRaised();
        }
    }
    TrayIcon showTrayIcon() override {
        calls.push_back("tray icon add");
        trayIconShown = desktopHasTray;
        return desktopHasTray ? TrayIcon::Shown : TrayIcon::NotShown;
    }
    void removeTrayIcon() override {
        leftOutOfReach += trayIconShown && !windowShown ? 1 : 0;
        trayIconShown = false;
        calls.push_back("tray icon delete");
        if (whileTrayIconRemoved) {
            std::exchange(whileTrayIconRemoved, nullptr)();
        }
    }
    TrayIcon trayIconDocked() override {
        calls.push_back("tray icon docked?");
        return trayIconShown && trayShowsIcons ? TrayIcon::Shown : TrayIcon::NotShown;
    }
    void startTrayIconCheck(std::chrono::milliseconds delay) override {
        trayIconChecks.push_back(delay);
        calls.push_back("tray icon check timer");
    }
    std::optional<WindowPosition> position;  // where the window is; nothing: not known
    std::vector<ScreenRect> screenAreas{{0, 0, 1920, 1080}};
    std::optional<WindowPosition> windowPosition() override { return position; }
    int windowWidth() override { return 189; }
    std::vector<ScreenRect> screens() override { return screenAreas; }
    void moveWindow(WindowPosition to) override {
        position = to;
        calls.push_back("move " + std::to_string(to.left) + "," + std::to_string(to.top));
    }
    void beep() override {
        ++beeps;
        calls.push_back("beep");
    }
    void runPendingEvents() override { calls.push_back("pending events"); }
    LoadFailureChoice askAfterFailedLoad(std::string_view path, std::string_view reason) override {
        failedLoadQuestions.push_back(std::string{path} + " | " + std::string{reason});
        calls.push_back("ask after failed load");
        if (whileAsked) {
            std::exchange(whileAsked, nullptr)();
        }
        LoadFailureChoice answer = LoadFailureChoice::GoOnEmpty;
        if (!answersAfterFailedLoad.empty()) {
            answer = answersAfterFailedLoad.front();
            answersAfterFailedLoad.pop_front();
        }
        return answer;
    }
    SaveFailureChoice askAfterFailedSave(std::string_view path, std::string_view reason,
                                         SaveRetry retry) override {
        failedSaveQuestions.push_back(std::string{path} + " | " + std::string{reason});
        offeredRetries.push_back(retry);
        calls.push_back("ask after failed save");
        if (whileAsked) {
            std::exchange(whileAsked, nullptr)();
        }
        SaveFailureChoice answer = SaveFailureChoice::QuitWithoutSaving;
        if (!answersAfterFailedSave.empty()) {
            answer = answersAfterFailedSave.front();
            answersAfterFailedSave.pop_front();
        }
        return answer;
    }
    std::optional<std::filesystem::path> askOtherSlotFile() override {
        calls.push_back("ask other slot file");
        std::optional<std::filesystem::path> answer;
        if (!otherSlotFiles.empty()) {
            answer = otherSlotFiles.front();
            otherSlotFiles.pop_front();
        }
        return answer;
    }
    void abandonQuestion() override {
        ++abandonedQuestions;
        calls.push_back("abandon question");
    }
    void raiseQuestion() override { calls.push_back("raise question"); }
    void showSaveProblem(std::string_view path, std::string_view reason) override {
        saveProblems.push_back(std::string{path} + " | " + std::string{reason});
        calls.push_back("save problem");
    }
    void showHistoryProblem(std::string_view path, std::string_view reason) override {
        historyProblems.push_back(std::string{path} + " | " + std::string{reason});
        calls.push_back("history problem");
    }
    void startSaveTimer(std::chrono::milliseconds delay) override {
        saveTimers.push_back(delay);
        calls.push_back("save timer");
    }
    void postSaveFinished() override { ++savesFinished; }
    void reportOnConsole(std::string_view message) override {
        consoleMessages.emplace_back(message);
        calls.push_back("console");
    }

    // Following the slot file's outside changes.
    std::vector<std::filesystem::path> watched;
    std::vector<std::chrono::milliseconds> stillTimers;
    SharedCount readsFinished;  // posted from the read's own thread
    std::vector<std::vector<SlotIndex>> clashNotes;

    void watchFiles(const std::vector<std::filesystem::path>& files) override { watched = files; }
    void startStillTimer(std::chrono::milliseconds delay) override { stillTimers.push_back(delay); }
    void postOutsideReadFinished() override { ++readsFinished; }
    void showClashNote(const std::vector<SlotIndex>& clashing) override {
        clashNotes.push_back(clashing);
        calls.push_back("clash note");
    }
};

}  // namespace harumo::testing
