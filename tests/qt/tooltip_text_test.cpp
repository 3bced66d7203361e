// A tooltip shows a slot's preview as written: Qt takes a text that looks like markup for markup,
// and folds runs of spaces, so the preview goes to it as escaped, preformatted text.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QString>
#include <QTextDocument>

#include "window/qt/phrases.h"

namespace {

TEST(TooltipText, ShowsThePreviewAsWritten) {
    int argc = 1;
    char name[] = "tooltip_text_test";
    char* argv[] = {name, nullptr};
    const QGuiApplication app{argc, argv};
    const QString previews[] = {
        QStringLiteral("<b>bold</b> & <i>not</i>"),
        QStringLiteral("first line\nsecond line\n\nafter an empty one"),
        QStringLiteral("a    tab stop and  two spaces"),
        QStringLiteral("&amp; stays &amp;"),
    };
    for (const QString& preview : previews) {
        QTextDocument shown;
        shown.setHtml(harumo::qt::tooltipOf(preview));
        EXPECT_EQ(shown.toPlainText(), preview);
    }
}

}  // namespace
