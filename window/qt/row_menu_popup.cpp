#include "window/qt/row_menu_popup.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

#include "window/qt/phrases.h"
#include "window/qt/qt_text.h"
#include "window/qt/row_phrases.h"

namespace harumo::qt {

namespace {

// The choice an action stands for, kept in its data: the item, and for an earlier text its place.
QVariant choiceData(RowMenuItem item, std::size_t earlier = 0) {
    return QVariantList{static_cast<int>(item), static_cast<qulonglong>(earlier)};
}

RowMenuChoice choiceOf(const QAction& action) {
    const QVariantList data = action.data().toList();
    return RowMenuChoice{static_cast<RowMenuItem>(data.value(0).toInt()),
                         static_cast<std::size_t>(data.value(1).toULongLong())};
}

// The keys are the action's shortcut rather than text after a tab, so that a screen reader reads
// them as the item's keys and not as part of its name. They act only while the menu is open.
QAction* addItem(QMenu& menu, const QString& text, RowMenuItem item, bool enabled) {
    QAction* action = menu.addAction(text);
    action->setData(choiceData(item));
    action->setEnabled(enabled);
    if (const std::string_view keys = menuKeysOf(item); !keys.empty()) {
        action->setShortcut(QKeySequence{toQString(keys), QKeySequence::PortableText});
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    return action;
}

void addEarlierTexts(QMenu& menu, const RowMenu& row) {
    QMenu* earlier = menu.addMenu(RowPhrases::earlierTexts());
    earlier->setObjectName(QStringLiteral("EarlierTexts"));
    earlier->setToolTipsVisible(true);
    if (row.earlier.empty()) {
        earlier->addAction(RowPhrases::noEarlierTexts())->setEnabled(false);
        return;
    }
    for (std::size_t e = 0; e < row.earlier.size(); ++e) {
        const EarlierEntry& entry = row.earlier[e];
        // The caption is text, not a menu's mnemonics: a single "&" stays as it is.
        QString caption = toQString(entry.caption);
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = earlier->addAction(caption);
        action->setData(choiceData(RowMenuItem::BringBack, e));
        action->setToolTip(tooltipOf(toQString(entry.preview)));
        action->setEnabled(row.canEdit);
    }
}

void addLocks(QMenu& menu, const RowMenu& row) {
    auto* group = new QActionGroup{&menu};
    const std::pair<RowMenuItem, LockState> locks[] = {
        {RowMenuItem::Unlock, LockState::Unlocked},
        {RowMenuItem::LockRed, LockState::LockedRed},
        {RowMenuItem::LockGreen, LockState::LockedGreen},
    };
    for (const auto& [item, state] : locks) {
        QAction* action = addItem(menu, RowPhrases::item(item), item, true);
        action->setCheckable(true);
        action->setChecked(row.lock == state);
        group->addAction(action);
    }
}

}  // namespace

std::optional<RowMenuChoice> runRowMenuPopup(const RowMenu& row, QPoint at, QWidget* parent) {
    QMenu menu{parent};
    menu.setObjectName(QStringLiteral("RowMenu"));
    menu.setAccessibleName(RowPhrases::menuName(row.row));
    menu.setToolTipsVisible(true);
    addItem(menu, RowPhrases::item(RowMenuItem::Edit), RowMenuItem::Edit, row.canEdit);
    addItem(menu, RowPhrases::item(RowMenuItem::Clear), RowMenuItem::Clear, row.canClear);
    menu.addSeparator();
    addItem(menu, RowPhrases::undo(row.undo), RowMenuItem::Undo, row.undo.has_value());
    addItem(menu, RowPhrases::redo(row.redo), RowMenuItem::Redo, row.redo.has_value());
    menu.addSeparator();
    addEarlierTexts(menu, row);
    menu.addSeparator();
    addItem(menu, RowPhrases::item(RowMenuItem::MoveUp), RowMenuItem::MoveUp, row.canMoveUp);
    addItem(menu, RowPhrases::item(RowMenuItem::MoveDown), RowMenuItem::MoveDown, row.canMoveDown);
    menu.addSeparator();
    addLocks(menu, row);
    menu.addSeparator();
    addItem(menu, RowPhrases::item(RowMenuItem::Forget), RowMenuItem::Forget, row.canForget);
    const QAction* chosen = menu.exec(at);
    if (chosen == nullptr || !chosen->data().isValid()) {
        return std::nullopt;
    }
    return choiceOf(*chosen);
}

}  // namespace harumo::qt
