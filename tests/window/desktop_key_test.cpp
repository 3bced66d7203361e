#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/window/window_fixture.h"
#include "window/desktop_key.h"
#include "window/shortcut_trigger.h"

namespace harumo::testing {
namespace {

// What the toolkit was asked to do, in order.
class FakeDesktopKeyUi : public DesktopKeyUi {
public:
    KeyGrab grabDesktopKey(const KeyChord& chord) override {
        calls.push_back("grab " + keyChordText(chord));
        return grab;
    }
    void setTrayTip(std::string_view tip) override { calls.push_back("tip " + std::string{tip}); }
    void sayDesktopKeyProblem(DesktopKeyProblem problem, std::string_view key) override {
        calls.push_back(
            std::string{problem == DesktopKeyProblem::HeldElsewhere ? "held " : "unknown "} +
            std::string{key});
    }
    KeyboardHolder rememberKeyboardHolder() override {
        calls.push_back("remember");
        return holder;
    }
    void takeKeyboardForChoice(SlotIndex n) override {
        calls.push_back("take keyboard at " + std::to_string(n));
    }
    void giveKeyboardBack() override { calls.push_back("give back"); }
    void pasteWhenBack() override { calls.push_back("paste"); }

    KeyGrab grab = KeyGrab::Grabbed;
    KeyboardHolder holder = KeyboardHolder::OtherProgram;
    std::vector<std::string> calls;
};

class DesktopKeyTest : public WindowFixture {
protected:
    void startKeys(const KeysSection& section = {}) {
        startWith("[DATA]\r\nK0=Cfirst\r\nK3=Cfourth\r\nK9=Ctenth\r\n");
        fake = FakeDesktopKeyUi{};
        keys = std::make_unique<DesktopKey>(*window, fake);
        keys->start(keySettingsOf(section));
        fake.calls.clear();
        ui.calls.clear();
    }
    // The key, and the window manager's activation that follows it.
    void summon() {
        keys->onDesktopKey();
        keys->onKeyboardCame();
    }
    std::string clipboard() const { return ui.clipboard.text; }

    FakeDesktopKeyUi fake;
    std::unique_ptr<DesktopKey> keys;
};

TEST_F(DesktopKeyTest, StartGrabsTheKeyOrSaysOnceWhyNot) {
    struct Case {
        const char* what;
        KeysSection section;
        KeyGrab grab;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"the default", {}, KeyGrab::Grabbed, {"grab Ctrl+Alt+Ins", "tip ハルモ (Ctrl+Alt+Ins)"}},
        {"date.ini's own",
         {.show = "shift+ctrl+f9"},
         KeyGrab::Grabbed,
         {"grab Ctrl+Shift+F9", "tip ハルモ (Ctrl+Shift+F9)"}},
        {"held by another program",
         {},
         KeyGrab::HeldElsewhere,
         {"grab Ctrl+Alt+Ins", "held Ctrl+Alt+Ins"}},
        {"a desktop that offers none", {}, KeyGrab::NotOffered, {"grab Ctrl+Alt+Ins"}},
        {"turned off", {.show = " "}, KeyGrab::Grabbed, {}},
        {"a key nobody knows",
         {.show = "Ctrl+Hyper+Q"},
         KeyGrab::Grabbed,
         {"unknown Ctrl+Hyper+Q"}},
    };
    startKeys();
    for (const Case& c : cases) {
        FakeDesktopKeyUi ui2;
        ui2.grab = c.grab;
        DesktopKey key{*window, ui2};
        key.start(keySettingsOf(c.section));
        EXPECT_EQ(ui2.calls, c.calls) << c.what;
    }
}

TEST_F(DesktopKeyTest, AKeyAskedOfTheDesktopIsNamedInTheTrayOnceItIsBound) {
    struct Case {
        const char* what;
        std::function<void(DesktopKey&)> answer;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"bound as asked", [](DesktopKey& k) { k.onKeyBound(""); }, {"tip ハルモ (Ctrl+Alt+Ins)"}},
        // The user chose another key in the desktop's dialog: the tip says the desktop's words.
        {"bound to the user's key",
         [](DesktopKey& k) { k.onKeyBound("Super+V"); },
         {"tip ハルモ (Super+V)"}},
        {"refused", [](DesktopKey& k) { k.onKeyRefused(); }, {}},
        {"answered twice",
         [](DesktopKey& k) {
             k.onKeyRefused();
             k.onKeyBound("");
         },
         {}},
    };
    startKeys();
    for (const Case& c : cases) {
        FakeDesktopKeyUi asking;
        asking.grab = KeyGrab::Asked;
        DesktopKey key{*window, asking};
        key.start(keySettingsOf({}));
        asking.calls.clear();
        c.answer(key);
        EXPECT_EQ(asking.calls, c.calls) << c.what;
    }
    // A desktop that was never asked has nothing to bind.
    fake.calls.clear();
    keys->onKeyBound("Ctrl+Alt+Ins");
    EXPECT_TRUE(fake.calls.empty());
}

TEST(ShortcutTrigger, NamesModifiersAndKeysymsAsTheDesktopReadsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"Ctrl+Alt+Ins", "CTRL+ALT+Insert"},
        {"Shift+Ctrl+F9", "CTRL+SHIFT+F9"},
        {"Meta+V", "LOGO+v"},
        {"Alt+Shift+7", "ALT+SHIFT+7"},
        {"Ctrl+PgDown", "CTRL+Page_Down"},
        {"Ctrl+Alt+Space", "CTRL+ALT+space"},
        {"Ctrl+;", "CTRL+semicolon"},
        {"Ctrl+\\", "CTRL+backslash"},
        {"Pause", "Pause"},
    };
    for (const auto& [text, trigger] : cases) {
        const std::optional<KeyChord> chord = parseKeyChord(text);
        ASSERT_TRUE(chord) << text;
        EXPECT_EQ(shortcutTrigger(*chord), trigger) << text;
    }
}

TEST_F(DesktopKeyTest, BringsTheWindowWithTheKeyboardOnTheRowLastChosen) {
    startKeys();
    summon();
    EXPECT_EQ(keys->mode(), KeyMode::Summoned);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"remember", "take keyboard at 0"}));
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"raise"}));

    keys->onChooseSlot(3);
    EXPECT_EQ(clipboard(), "fourth");
    summon();
    EXPECT_EQ(fake.calls.back(), "take keyboard at 3");
}

TEST_F(DesktopKeyTest, AChoiceCopiesGivesTheKeyboardBackAndPastesThere) {
    struct Case {
        const char* what;
        KeysSection section;
        KeyboardHolder holder;
        std::vector<std::string> after;  // what the toolkit is asked once the slot is chosen
    };
    const Case cases[] = {
        {"pasted", {}, KeyboardHolder::OtherProgram, {"give back", "paste"}},
        {"PasteBack=0", {.pasteBack = " 0"}, KeyboardHolder::OtherProgram, {"give back"}},
        {"PasteBack=1", {.pasteBack = "1"}, KeyboardHolder::OtherProgram, {"give back", "paste"}},
        // Nobody else was typing: the keyboard stays, and nothing is sent to this window.
        {"from this window", {}, KeyboardHolder::ThisWindow, {}},
        {"from nobody", {}, KeyboardHolder::Nobody, {}},
    };
    for (const Case& c : cases) {
        startKeys(c.section);
        fake.holder = c.holder;
        summon();
        fake.calls.clear();
        keys->onChooseSlot(9);
        EXPECT_EQ(clipboard(), "tenth") << c.what;
        EXPECT_EQ(fake.calls, c.after) << c.what;
        EXPECT_EQ(keys->mode(), KeyMode::Window) << c.what;
    }
}

TEST_F(DesktopKeyTest, TheWindowGoesBackWhereItCameFrom) {
    startKeys();
    window->onTrayButtonClick();  // into the tray
    ui.calls.clear();
    summon();
    EXPECT_EQ(window->trayPlace(), WindowPlace::Shown);
    keys->onGoBack();
    EXPECT_EQ(window->trayPlace(), WindowPlace::InTray);
    EXPECT_EQ(fake.calls.back(), "give back");

    // From the front it stays in front, and the key pressed again sends it back as Escape does.
    window->onTrayIconActivity();
    summon();
    fake.calls.clear();
    keys->onDesktopKey();
    EXPECT_EQ(window->trayPlace(), WindowPlace::Shown);
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"give back"}));
    EXPECT_EQ(keys->mode(), KeyMode::Window);
}

TEST_F(DesktopKeyTest, AFailedCopyBeepsAndKeepsTheChoiceOpen) {
    startKeys();
    summon();
    fake.calls.clear();
    ui.clipboardWritable = false;
    keys->onChooseSlot(0);
    EXPECT_EQ(ui.calls.back(), "beep");
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(keys->mode(), KeyMode::Summoned);
}

TEST_F(DesktopKeyTest, TheFocusedSlotIsPreviewedOnceTheWindowHasTheKeyboard) {
    struct Case {
        const char* what;
        KeyboardHolder holder;
        bool activatedWhileRaised;
        bool previewsAtOnce;
    };
    const Case cases[] = {
        {"activated later", KeyboardHolder::OtherProgram, false, false},
        {"activated as it is raised", KeyboardHolder::OtherProgram, true, true},
        {"active already", KeyboardHolder::ThisWindow, false, true},
    };
    for (const Case& c : cases) {
        startKeys();
        fake.holder = c.holder;
        if (c.activatedWhileRaised) {
            ui.whileRaised = [this] { keys->onKeyboardCame(); };
        }
        keys->onDesktopKey();
        EXPECT_EQ(keys->previewsFocus(), c.previewsAtOnce) << c.what;
        keys->onKeyboardCame();
        EXPECT_TRUE(keys->previewsFocus()) << c.what;
        // Leaving ends the choice, and the preview with it.
        keys->onKeyboardLeft();
        EXPECT_FALSE(keys->previewsFocus()) << c.what;
        EXPECT_EQ(keys->mode(), KeyMode::Window) << c.what;
        ui.whileRaised = nullptr;
    }
}

TEST_F(DesktopKeyTest, TheChoiceEndsWhenTheUserGoesToAnotherProgram) {
    startKeys();
    keys->onDesktopKey();
    // The window was not active yet: an old report of its leaving ends nothing.
    keys->onKeyboardLeft();
    EXPECT_EQ(keys->mode(), KeyMode::Summoned);
    keys->onKeyboardCame();
    keys->onKeyboardLeft();
    EXPECT_EQ(keys->mode(), KeyMode::Window);
    EXPECT_FALSE(keys->previewsFocus());
    // Outside the choice a chosen slot does nothing.
    fake.calls.clear();
    keys->onChooseSlot(3);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_NE(clipboard(), "fourth");
}

}  // namespace
}  // namespace harumo::testing
