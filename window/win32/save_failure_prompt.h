#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "window/window_ui.h"

namespace harumo::win32 {

// The questions and the note about a slot file that could not be read or written, in the user's
// language (the string tables of harumo.rc).

// At start: the file exists but could not be read. Try again, or go on with empty slots.
LoadFailureChoice askAfterFailedLoad(HWND owner, std::string_view path, std::string_view reason);
// At close: try again (or save to another file, where retrying cannot succeed), quit without
// saving, or keep running.
SaveFailureChoice askAfterFailedSave(HWND owner, std::string_view path, std::string_view reason,
                                     SaveRetry retry);
// The standard save dialog for another slot file; nothing when cancelled.
std::optional<std::filesystem::path> askOtherSlotFile(HWND owner);
// A save in the background failed: said in a message box of its own thread, so that the window
// keeps answering while it is open, beside the window rather than over its rows.
void showSaveProblem(HWND beside, std::string_view path, std::string_view reason);
// The slots were saved, their history was not.
void showHistoryProblem(HWND beside, std::string_view path, std::string_view reason);
// A note of the same kind, with a title of its own.
void showNote(HWND beside, std::wstring note, std::wstring title);
// Another program changed the slot file while these slots were changed here; the same kind of
// note as a failed save's.
void showClashNote(HWND beside, const std::vector<SlotIndex>& rows);

}  // namespace harumo::win32
