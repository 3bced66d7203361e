#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "store/slot_board.h"

namespace harumo::qt {

// A button that is nothing but its back colour and its caption, in every state. Twenty rows of
// three buttons are built at every start, so it paints itself instead of going through the style.
class FlatButton : public QWidget {
    Q_OBJECT
public:
    FlatButton(const QString& objectName, QWidget* parent);

    void setText(const QString& text);
    void setBackColor(Colorref color);

signals:
    void clicked();
    void hovered();  // every mouse move over the enabled button

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    QColor back_;
    QColor disabledText_;
    bool pressed_ = false;
};

}  // namespace harumo::qt
