#pragma once

#include <QWidget>

#include "window/accessible_names.h"
#include "window/qt/flat_button.h"
#include "window/window_ui.h"

namespace harumo::qt {

// Frame1(n): the white container of one row and its three buttons. The slot's text is not kept
// here: the board holds it, and a second copy of a many-megabyte slot per row would double the
// program's memory for a holder nobody sees.
class SlotRow : public QWidget {
    Q_OBJECT
public:
    SlotRow(SlotIndex n, QWidget* parent);

    void show(const RowLook& look);

    FlatButton& comC() { return *comC_; }
    FlatButton& command1() { return *command1_; }
    FlatButton& comP() { return *comP_; }

signals:
    void menuRequested();  // a right click on any of its buttons, the disabled P's too

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    FlatButton* comC_;
    FlatButton* command1_;
    FlatButton* comP_;
};

}  // namespace harumo::qt
