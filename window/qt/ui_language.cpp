#include "window/qt/ui_language.h"

#include <QLocale>
#include <QTranslator>

namespace harumo::qt {

void installTranslation(QCoreApplication& app) {
    // Only the first language counts: a user who puts English before Japanese gets English,
    // though the translation into the second one is at hand.
    const QStringList languages = QLocale::system().uiLanguages();
    if (languages.isEmpty() || !languages.front().startsWith(QLatin1String("ja"))) {
        return;
    }
    auto* translator = new QTranslator{&app};
    if (translator->load(QStringLiteral(":/harumo/i18n/harumo_ja.qm"))) {
        QCoreApplication::installTranslator(translator);
    }
}

}  // namespace harumo::qt
