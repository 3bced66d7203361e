#pragma once

#include <string>
#include <string_view>

namespace harumo {

// The words of the row buttons' tooltips, in the user's language.
struct TipPhrases {
    std::string paste;        // what P does: takes the clipboard's text into the slot
    std::string pasteLocked;  // P of a locked slot
    std::string copyClick;    // what a click on the copy button does, before its preview
};

// P's tooltip: what a press does, or that the slot is locked and P replaces nothing.
std::string pasteTip(bool pasteEnabled, const TipPhrases& phrases);
// The copy button's tooltip: what a click does, then the slot's preview.
std::string copyTip(std::string_view preview, const TipPhrases& phrases);

}  // namespace harumo
