#include "window/qt/accessible_roles.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace harumo::qt {

namespace {

QAccessibleInterface* accessibleOf(const QString& className, QObject* object) {
    if (!object->isWidgetType()) {
        return nullptr;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (className == QLatin1String("harumo::qt::Form1")) {
        return new QAccessibleWidget{widget, QAccessible::Window};
    }
    // The scratch box holds its editor, made at its first use.
    if (className == QLatin1String("harumo::qt::SlotRow") ||
        className == QLatin1String("harumo::qt::ScratchBox")) {
        return new QAccessibleWidget{widget, QAccessible::Grouping};
    }
    return nullptr;
}

}  // namespace

void giveAccessibleRoles() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(accessibleOf);
        installed = true;
    }
}

}  // namespace harumo::qt
