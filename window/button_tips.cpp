#include "window/button_tips.h"

namespace harumo {

std::string pasteTip(bool pasteEnabled, const TipPhrases& phrases) {
    return pasteEnabled ? phrases.paste : phrases.pasteLocked;
}

std::string copyTip(std::string_view preview, const TipPhrases& phrases) {
    return phrases.copyClick + "\n" + std::string{preview};
}

}  // namespace harumo
