#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string_view>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/window/fake_window_ui.h"
#include "window/main_window.h"

namespace harumo::testing {

// A loaded window over a fake toolkit, with its date.ini in a fresh folder.
class WindowFixture : public ::testing::Test {
protected:
    void startWith(std::string_view iniBytes) {
        writeBytes(iniPath(), iniBytes);
        start();
    }
    void start() {
        window = std::make_unique<MainWindow>(ui, ui, SlotFile{iniPath()});
        window->onLoad();
        ui.calls.clear();
    }
    // The save timer runs out: the save runs on its own thread and its end is handed back as the
    // toolkit would, on this one.
    void runBackgroundSave() { runBackgroundSave(*window, ui); }
    static void runBackgroundSave(MainWindow& running, FakeWindowUi& fake) {
        const int before = fake.savesFinished;
        running.onSaveTimer();
        waitForSaveEnd(fake, before);
        running.onSaveFinished();
    }
    static void waitForSaveEnd(const FakeWindowUi& fake, int before) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds{20};
        while (fake.savesFinished == before && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        }
        ASSERT_GT(fake.savesFinished, before) << "the background save never ended";
    }
    SlotBoard reload() const {
        SlotBoard reloaded;
        EXPECT_TRUE(SlotFile{iniPath()}.loadSlots(reloaded).ok());
        return reloaded;
    }
    std::filesystem::path iniPath() const { return folder / "date.ini"; }
    const SlotBoard& board() const { return window->board(); }

    TempFolder folder;
    FakeWindowUi ui;
    std::unique_ptr<MainWindow> window;
};

}  // namespace harumo::testing
