#pragma once

#include <windows.h>

#include <optional>

#include "window/row_menu.h"

namespace harumo::win32 {

// Shows a row's menu at a point of the screen until the user chooses or closes it.
std::optional<RowMenuChoice> runRowMenuPopup(const RowMenu& menu, HWND owner, POINT at);

// What Undo and Redo would do, in the user's words: "Undo paste into slot 3".
std::wstring undoText(const std::optional<StepName>& step);
std::wstring redoText(const std::optional<StepName>& step);

}  // namespace harumo::win32
