#include "window/qt/system_clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QStringList>
#include <memory>

#include "window/clipboard_exchange.h"
#include "window/clipboard_wait.h"
#include "window/qt/qt_text.h"
#include "window/qt/utf8_text_data.h"
#include "window/qt/x11_clipboard_owner.h"
#include "window/qt/x11_clipboard_reader.h"

namespace harumo::qt {

namespace {

// Set by a close or a quit signal during a paste's wait; read by the wait between its steps.
bool closeDuringClipboardWait = false;

bool ownershipKnown() {
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("wayland");
}

WaitInput waitInputOf(const QEvent& event) {
    switch (event.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return WaitInput::PointerPress;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return WaitInput::Key;
        case QEvent::Wheel:
            return WaitInput::Wheel;
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent&>(event).buttons() != Qt::NoButton
                       ? WaitInput::PointerDrag
                       : WaitInput::PointerMove;
        case QEvent::Close:
            return WaitInput::CloseRequest;
        default:
            return WaitInput::Paint;
    }
}

// While a paste waits for the clipboard's owner, what the user does with the window's controls
// is dropped (a second paste must not start inside the first). A close reaches the window, which
// holds it until the paste is over.
class InputPause : public QObject {
public:
    InputPause() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputPause() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputPause(const InputPause&) = delete;
    InputPause& operator=(const InputPause&) = delete;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        return handlingDuringClipboardWait(waitInputOf(*event)) == WaitHandling::Drop;
    }
};

bool onX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Lives until the event loop ends, so that the hand-over to a clipboard manager happens while
// the program is still whole.
X11ClipboardOwner* x11Owner() {
    static std::unique_ptr<X11ClipboardOwner> owner = [] {
        std::unique_ptr<X11ClipboardOwner> connected =
            onX11() ? X11ClipboardOwner::connect() : nullptr;
        if (connected) {
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                             [] { owner.reset(); });
        }
        return connected;
    }();
    return owner.get();
}

X11ClipboardReader* x11Reader() {
    static const std::unique_ptr<X11ClipboardReader> reader =
        onX11() ? X11ClipboardReader::connect() : nullptr;
    return reader.get();
}

// Where the program owns the clipboard its text is at hand; asking the X server would only
// have it ask this very program, which is busy waiting.
ClipboardRead ownText(const QMimeData* data) {
    if (const auto* own = qobject_cast<const Utf8TextData*>(data)) {
        return ClipboardRead{ClipboardRead::Outcome::Text, own->utf8()};
    }
    return ClipboardRead{ClipboardRead::Outcome::Text, toUtf8(data->text())};
}

// Where there is no X11 (Wayland), Qt is the only way to the clipboard: it cannot tell an empty
// text from none, nor a silent owner from an empty clipboard everywhere.
ClipboardRead readThroughQt() {
    // Each question to the clipboard's owner may wait out the toolkit's timeout when the owner
    // is silent, so the formats are asked for once.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QStringList formats = data != nullptr ? data->formats() : QStringList{};
    // An owner may name its text by the charset alone; text() asks for that form first anyway.
    if (formats.contains(QLatin1String("text/plain")) ||
        formats.contains(QLatin1String("text/plain;charset=utf-8"))) {
        return ClipboardRead{ClipboardRead::Outcome::Text, toUtf8(data->text())};
    }
    return ClipboardRead{ClipboardRead::Outcome::NoText, {}};
}

}  // namespace

Result putClipboardText(SlotBoard::SharedText utf8) {
    // Handed over in one step, never cleared first: a clipboard without an owner, even for a
    // moment, is when a clipboard manager puts back its own last text.
    if (X11ClipboardOwner* owner = x11Owner()) {
        return owner->own(std::move(utf8));
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new Utf8TextData{*utf8});
    // Where ownership is known, an owner that kept the selection means nothing was put.
    if (ownershipKnown() && !clipboard->ownsClipboard()) {
        return Result::failure("another program kept the clipboard");
    }
    return Result::success();
}

ClipboardRead getClipboardText() {
    X11ClipboardReader* reader = x11Reader();
    X11ClipboardOwner* owner = x11Owner();
    // Asked of the X server, not of the owner's thread, which may not yet have heard that
    // another program took the clipboard a moment ago.
    if (reader != nullptr && owner != nullptr && reader->clipboardOwner() == owner->window()) {
        if (const SlotBoard::SharedText own = owner->ownText()) {
            return ClipboardRead{ClipboardRead::Outcome::Text, *own};
        }
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard()) {
        return ownText(clipboard->mimeData());
    }
    if (reader == nullptr) {
        return readThroughQt();
    }
    const InputPause pause;
    closeDuringClipboardWait = false;
    return reader->read(CLIPBOARD_READ_LIMIT, [] {
        QCoreApplication::processEvents();
        return closeDuringClipboardWait ? X11ClipboardReader::Waiting::Closing
                                        : X11ClipboardReader::Waiting::GoOn;
    });
}

void noteCloseDuringClipboardWait() {
    closeDuringClipboardWait = true;
}

}  // namespace harumo::qt
