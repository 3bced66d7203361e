#pragma once

#include <vector>

#include "store/slot_board.h"
#include "window/qt/whole_title_box.h"

namespace harumo::qt {

// Says which slots both this program and another one changed before either saw the other's
// change, and that neither text is lost. A later clash replaces it.
class ClashNote : public WholeTitleBox {
    Q_OBJECT
public:
    explicit ClashNote(QWidget* parent);

    void say(const std::vector<SlotIndex>& rows);
};

}  // namespace harumo::qt
