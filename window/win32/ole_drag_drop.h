#pragma once

#include <ole2.h>
#include <windows.h>

#include <optional>
#include <string>

#include "window/row_editing.h"
#include "window/window_ui.h"

namespace harumo::win32 {

// What a drop onto the window asks of it and hands to it.
class DropOwner {
public:
    virtual std::optional<SlotIndex> rowAtScreenPoint(POINT point) const = 0;
    virtual bool acceptsDrop(SlotIndex n, DropSource source, SlotIndex from) const = 0;
    virtual void onRowDrop(SlotIndex from, SlotIndex to) = 0;
    virtual void onTextDrop(SlotIndex n, ClipboardRead dropped) = 0;

protected:
    ~DropOwner() = default;
};

// The window as an OLE drop target: text from other programs (CF_UNICODETEXT, else CF_TEXT),
// and rows of this window dragged onto each other. Registered with RegisterDragDrop for the
// window's life; OleInitialize must have run on this thread.
class WindowDropTarget {
public:
    WindowDropTarget() = default;
    WindowDropTarget(const WindowDropTarget&) = delete;
    WindowDropTarget& operator=(const WindowDropTarget&) = delete;
    ~WindowDropTarget();

    bool registerFor(HWND window, DropOwner& owner);
    void revoke();

private:
    HWND window_ = nullptr;
    IDropTarget* target_ = nullptr;
};

// Drags row n's text out as plain text (CF_UNICODETEXT and CF_TEXT), as a copy, until the user
// drops it or gives up. A drop on another row of this window is told apart by the row it carries.
void dragSlotTextOut(SlotIndex n, const std::string& text);

}  // namespace harumo::win32
