#include "window/title_hints.h"

namespace harumo {

std::int16_t TitleHints::codeOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Paste:
            return 1;
        case ButtonKind::Copy:
            return 2;
        case ButtonKind::Lock:
            return 3;
        case ButtonKind::Tray:
            return 4;
    }
    return 0;
}

std::string_view TitleHints::textOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Paste:
            return "データを貼り付ける";
        case ButtonKind::Copy:
            return "データを取得する";
        case ButtonKind::Lock:
            return "色を変える (ロックor非ロック)";
        case ButtonKind::Tray:
            return "タスクトレイへ移動";
    }
    return {};
}

void TitleHints::onButtonHover(ButtonKind kind) {
    const std::int16_t code = codeOf(kind);
    // Mouse moves arrive in floods; the title is rewritten only when the kind of button changes.
    if (code == hintCode_) {
        return;
    }
    hintCode_ = code;
    ui_.setTitle(textOf(kind));
}

}  // namespace harumo
