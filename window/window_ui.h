#pragma once

#include "window/clipboard_ui.h"
#include "window/prompt_ui.h"
#include "window/row_paint_ui.h"
#include "window/save_timing_ui.h"
#include "window/title_ui.h"
#include "window/tray_ui.h"
#include "window/window_place_ui.h"

namespace harumo {

// The requests the window's behaviour makes of a toolkit, role by role; each handler is given
// only the roles it uses. Each toolkit builds the controls in its own constructor and forwards
// their events to MainWindow; this is the way back. Texts are UTF-8.
class WindowUi : public RowPaintUi,
                 public TitleUi,
                 public ClipboardUi,
                 public TrayUi,
                 public WindowPlaceUi,
                 public PromptUi,
                 public SaveTimingUi {
protected:
    ~WindowUi() = default;
};

}  // namespace harumo
