#include "window/qt/phrases.h"

#include "window/qt/qt_text.h"

namespace harumo::qt {

namespace {

std::string utf8(const QString& text) {
    return toUtf8(text);
}

}  // namespace

PreviewPhrases Phrases::preview() {
    return PreviewPhrases{
        utf8(tr("(empty slot)")),       utf8(tr("Locked: P does not replace this text.")),
        utf8(tr("(%1 more lines)")),    utf8(tr("(%1 or more lines follow)")),
        utf8(tr("(the text goes on)")),
    };
}

NamePhrases Phrases::names() {
    return NamePhrases{
        utf8(tr("Slot %1")),
        utf8(tr("Slot %1: %2 — copy")),
        utf8(tr("Slot %1: empty — copy")),
        utf8(tr("Capture the clipboard into slot %1")),
        utf8(tr("Slot %1 lock: grey, unlocked")),
        utf8(tr("Slot %1 lock: red")),
        utf8(tr("Slot %1 lock: light green")),
    };
}

QString Phrases::tip(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Paste:
            return tr("Paste the data");
        case ButtonKind::Copy:
            return tr("Get the data");
        case ButtonKind::Lock:
            return tr("Change the colour (lock or unlock)");
        case ButtonKind::Tray:
            return tr("Move to the task tray");
    }
    return {};
}

QString Phrases::trayButtonName() {
    return tr("Hide the window into the tray");
}

QString Phrases::scratchPadName() {
    return tr("Scratch pad (not saved)");
}

QString tooltipOf(const QString& plain) {
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre\">") + html + QStringLiteral("</p>");
}

}  // namespace harumo::qt
