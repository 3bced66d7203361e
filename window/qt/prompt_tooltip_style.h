#pragma once

#include <QProxyStyle>

namespace harumo::qt {

// An XEmbed tray tells its icon about the pointer only as a tooltip request, which Qt sends once
// the pointer has rested for a while. The window must come back as soon as the pointer reaches
// the icon, even passing over it, so the request comes at once.
class PromptTooltipStyle : public QProxyStyle {
    Q_OBJECT
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};

}  // namespace harumo::qt
