#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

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
        window = std::make_unique<MainWindow>(ui, SlotFile{iniPath()});
        window->onLoad();
        ui.calls.clear();
    }
    std::filesystem::path iniPath() const { return folder / "date.ini"; }
    const SlotBoard& board() const { return window->board(); }

    TempFolder folder;
    FakeWindowUi ui;
    std::unique_ptr<MainWindow> window;
};

}  // namespace harumo::testing
