#include "window/qt/system_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>

#include "window/qt/qt_text.h"
#include "window/qt/utf8_text_data.h"
#include "window/qt/x11_desktop.h"

namespace harumo::qt {

namespace {

bool ownershipKnown() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
}

}  // namespace

Result putClipboardText(std::string_view utf8) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Handed over in one step, never cleared first: a clipboard without an owner, even for a
    // moment, is when a clipboard manager puts back its own last text.
    clipboard->setMimeData(new Utf8TextData{utf8});
    // Where ownership is known, an owner that kept the selection means nothing was put.
    if (ownershipKnown() && !clipboard->ownsClipboard()) {
        return Result::failure("another program kept the clipboard");
    }
    return Result::success();
}

ClipboardRead getClipboardText() {
    // Each question to the clipboard's owner may wait out the toolkit's timeout when the owner
    // is silent, so the formats are asked for once.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QStringList formats = data != nullptr ? data->formats() : QStringList{};
    // An owner may name its text by the charset alone; text() asks for that form first anyway.
    if (formats.contains(QLatin1String("text/plain")) ||
        formats.contains(QLatin1String("text/plain;charset=utf-8"))) {
        return ClipboardRead{ClipboardRead::Outcome::Text, toUtf8(data->text())};
    }
    // An owner that offered nothing at all did not answer: the clipboard may well hold text, so
    // this is no reason to empty a slot.
    if (formats.isEmpty() && clipboardOwner() == SelectionOwner::Present) {
        return ClipboardRead{ClipboardRead::Outcome::Unavailable, {}};
    }
    return ClipboardRead{ClipboardRead::Outcome::NoText, {}};
}

}  // namespace harumo::qt
