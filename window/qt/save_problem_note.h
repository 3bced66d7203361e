#pragma once

#include <QString>

#include "window/qt/whole_title_box.h"

namespace harumo::qt {

// Says that a save in the background failed, without a question and without holding up the
// window: a message beside it that the user closes when they like. A later failure replaces it.
// The same kind of note tells of a history that was not saved, and of a desktop key that does not
// work.
class SaveProblemNote : public WholeTitleBox {
    Q_OBJECT
public:
    explicit SaveProblemNote(QWidget* parent);

    void say(const QString& path, const QString& reason);
    // The slots were saved, their history was not.
    void sayHistory(const QString& path, const QString& reason);
    void tell(const QString& title, const QString& text);
};

}  // namespace harumo::qt
