#include "window/qt/prompt_tooltip_style.h"

#include "window/qt/flat_button.h"

namespace harumo::qt {

int PromptTooltipStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                  QStyleHintReturn* returnData) const {
    // The window's own buttons keep the usual delay: their tooltips are read, not a signal.
    if (hint == QStyle::SH_ToolTip_WakeUpDelay &&
        qobject_cast<const FlatButton*>(widget) == nullptr) {
        return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

}  // namespace harumo::qt
