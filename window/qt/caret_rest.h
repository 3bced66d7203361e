#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace harumo::qt {

// Stops the text cursor of a text box blinking once nobody has typed or clicked there for a few
// seconds (window/caret_rest.h), so that a window at rest does not wake twice a second; the next
// key or click starts it again. The cursor stays drawn meanwhile, only still.
class CaretRest : public QObject {
    Q_OBJECT
public:
    explicit CaretRest(QObject* parent);

    void watch(QWidget& textBox);  // again for the same box: harmless

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wake();
    void rest();

    QTimer idle_;
    int flashTime_;  // the desktop's blink period, to go back to
    bool resting_ = false;
};

}  // namespace harumo::qt
