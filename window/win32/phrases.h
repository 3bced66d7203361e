#pragma once

#include <string>

#include "window/accessible_names.h"
#include "window/slot_preview.h"
#include "window/title_hints.h"

namespace harumo::win32 {

// The words the window shows and says, from the string table of the user's language. UTF-8.
PreviewPhrases previewPhrases();
NamePhrases namePhrases();
std::string tipOf(ButtonKind kind);  // what a kind of button does, for its tooltip
std::string trayButtonName();
std::string scratchPadName();

}  // namespace harumo::win32
