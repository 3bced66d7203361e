#pragma once

#include <QMessageBox>
#include <QPointer>

class QGridLayout;
class QSpacerItem;

namespace harumo::qt {

// A message box wide enough for the desktop to show its whole title: Qt sizes one by its text
// and leaves the title to be cut short in the title bar.
class WholeTitleBox : public QMessageBox {
    Q_OBJECT
public:
    explicit WholeTitleBox(QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void makeRoomForTitle();

    // The box builds its layout anew as its parts change; the room goes into the one it shows.
    QPointer<QGridLayout> roomIn_;
    QSpacerItem* room_ = nullptr;
};

}  // namespace harumo::qt
