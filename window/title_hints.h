#pragma once

#include <cstdint>
#include <string_view>

#include "window/title_ui.h"

namespace harumo {

enum class ButtonKind { Paste, Copy, Lock, Tray };

// The title bar doubles as a hint line for the buttons, which carry a letter or nothing.
class TitleHints {
public:
    explicit TitleHints(TitleUi& ui) : ui_{ui} {}

    void onButtonHover(ButtonKind kind);

    static std::int16_t codeOf(ButtonKind kind);
    static std::string_view textOf(ButtonKind kind);

private:
    TitleUi& ui_;
    std::int16_t hintCode_ = 0;  // 0: the start title is still shown
};

}  // namespace harumo
