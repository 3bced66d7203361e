#pragma once

#include <QCoreApplication>
#include <QString>

#include "store/store_wording.h"
#include "window/accessible_names.h"
#include "window/button_tips.h"
#include "window/desktop_key.h"
#include "window/slot_preview.h"
#include "window/title_hints.h"

namespace harumo::qt {

// The words the window shows and says, in the user's language (the translations decide).
class Phrases {
    Q_DECLARE_TR_FUNCTIONS(Phrases)
public:
    static PreviewPhrases preview();
    static NamePhrases names();
    static StoreWording storeWording();   // the reasons a failure gives
    static QString tip(ButtonKind kind);  // what a kind of button does, for its tooltip
    static TipPhrases tips();             // what the row buttons' tooltips say
    static QString trayButtonName();
    static QString scratchPadName();
    static QString desktopKeyProblem(DesktopKeyProblem problem, const QString& key);
    static QString desktopKeyPurpose();  // what the desktop shows beside the key it binds
};

// A plain text as a tooltip shows it: Qt would take a slot that starts with a tag for markup.
QString tooltipOf(const QString& plain);

}  // namespace harumo::qt
