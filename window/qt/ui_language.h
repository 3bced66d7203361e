#pragma once

#include <QCoreApplication>

namespace harumo::qt {

// Loads the translation of the window's words into the user's first UI language, where there is
// one (Japanese); the words are written in English, which needs none.
void installTranslation(QCoreApplication& app);

}  // namespace harumo::qt
