#pragma once

#include <windows.h>

#include <string>

#include "store/store_wording.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/slot_preview.h"
#include "window/title_hints.h"
#include "window/win32/ui_strings.h"

namespace harumo::win32 {

// The words the window shows and says, from the string table of the user's language. UTF-8.
PreviewPhrases previewPhrases();
NamePhrases namePhrases();
TipPhrases tipPhrases();             // the row buttons' tooltips
std::string tipOf(ButtonKind kind);  // what a kind of button does, for its tooltip
std::string trayButtonName();
std::string scratchPadName();
// The reasons a failure gives, from the string tables of the module in the language given; a
// phrase neither table has stays English.
StoreWording storeWordingOf(HMODULE module, UiLanguage language);

}  // namespace harumo::win32
