#include "window/qt/phrases.h"

#include "window/qt/qt_text.h"

namespace harumo::qt {

namespace {

std::string utf8(const QString& text) {
    return toUtf8(text);
}

}  // namespace

PreviewPhrases Phrases::preview() {
    return PreviewPhrases{
        utf8(tr("(empty slot)")),       utf8(tr("Locked: P does not replace this text.")),
        utf8(tr("(%1 more lines)")),    utf8(tr("(%1 or more lines follow)")),
        utf8(tr("(the text goes on)")),
    };
}

NamePhrases Phrases::names() {
    return NamePhrases{
        utf8(tr("Slot %1")),
        utf8(tr("Slot %1: %2 — copy")),
        utf8(tr("Slot %1: empty — copy")),
        utf8(tr("Capture the clipboard into slot %1")),
        utf8(tr("Slot %1 lock: grey, unlocked")),
        utf8(tr("Slot %1 lock: red")),
        utf8(tr("Slot %1 lock: light green")),
    };
}

StoreWording Phrases::storeWording() {
    return StoreWording{
        .cannotOpen = utf8(tr("cannot open %1: %2")),
        .cannotExamine = utf8(tr("cannot examine %1: %2")),
        .cannotRead = utf8(tr("cannot read %1: %2")),
        .isFolder = utf8(tr("%1 is a folder, not a file")),
        .notRegularFile = utf8(tr("%1 is not a regular file")),
        .noMemoryToRead = utf8(tr("not enough memory to read %1")),
        .readOnly = utf8(tr("%1 is read-only")),
        .folderGone = utf8(tr("the folder %1 no longer exists")),
        .cannotCreate = utf8(tr("cannot create %1: %2")),
        .cannotWrite = utf8(tr("cannot write %1: %2")),
        .cannotSetPermissions = utf8(tr("cannot set the permissions of %1: %2")),
        .cannotFlush = utf8(tr("cannot flush %1: %2")),
        .cannotReplace = utf8(tr("cannot replace %1: %2")),
        .cannotFollowLink = utf8(tr("cannot follow the link %1: %2")),
        .cannotCreateFolder = utf8(tr("cannot create the folder %1: %2")),
        .noMemoryToSave = utf8(tr("not enough memory to save the slots to %1")),
        .notReplacingUnread =
            utf8(tr("the file could not be read at start and is left as it was: %2")),
        .notReplacingChanged = utf8(tr("the file was changed by another program and could not be "
                                       "read, so it is left as it was: %2")),
        .saveFailed = utf8(tr("the save failed")),
        .saveFailedWith = utf8(tr("the save failed: %1")),
        .cannotListFolder = utf8(tr("cannot list the folder %1: %2")),
        .cannotRemove = utf8(tr("cannot remove %1: %2")),
        .instanceSilent = utf8(tr("the harumo running on %1 does not answer")),
        .instanceUnguarded = utf8(
            tr("harumo cannot make sure that it runs only once on %1, so this start ends: %2")),
        .nameHeldByStranger = utf8(tr("another user's program holds its name")),
        .changedOutside = utf8(tr("another program changed %1 since it was last read")),
        .errorNoSuchFile = utf8(tr("no such file or folder")),
        .errorNotAFolder = utf8(tr("a part of the path is not a folder")),
        .errorIsFolder = utf8(tr("it is a folder")),
        .errorAccessDenied = utf8(tr("permission denied")),
        .errorDiskFull = utf8(tr("the disk is full")),
        .errorReadOnlyDisk = utf8(tr("the disk is read-only")),
        .errorNameTooLong = utf8(tr("the name is too long")),
        .errorInUse = utf8(tr("another program is using the file")),
    };
}

TipPhrases Phrases::tips() {
    return TipPhrases{
        .paste = utf8(tr("Take the clipboard's text into this slot, in place of its text")),
        .pasteLocked = utf8(tr("This slot is locked: P does not replace its text")),
        .copyClick = utf8(tr("Click: put this text on the clipboard")),
    };
}

QString Phrases::tip(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Paste:
            return toQString(tips().paste);
        case ButtonKind::Copy:
            return toQString(tips().copyClick);
        case ButtonKind::Lock:
            return tr(
                "Change the colour: grey C is unlocked; red R and light green G lock the "
                "slot");
        case ButtonKind::Tray:
            return tr("Move to the task tray");
    }
    return {};
}

QString Phrases::trayButtonName() {
    return tr("Hide the window into the tray");
}

QString Phrases::scratchPadName() {
    return tr("Scratch pad (not saved)");
}

QString Phrases::desktopKeyProblem(DesktopKeyProblem problem, const QString& key) {
    switch (problem) {
        case DesktopKeyProblem::HeldElsewhere:
            return tr("The desktop key %1 is taken by another program, so it does not bring "
                      "Harumo. Another key can be chosen in date.ini, section [KEYS], key Show.")
                .arg(key);
        case DesktopKeyProblem::Unreadable:
            return tr("date.ini names the desktop key \"%1\", which Harumo does not know, so no "
                      "key brings it. Write it as Ctrl+Alt+Ins is written.")
                .arg(key);
    }
    return {};
}

QString Phrases::desktopKeyPurpose() {
    return tr("Bring Harumo with the keyboard to choose a slot");
}

QString tooltipOf(const QString& plain) {
    QString html = plain.toHtmlEscaped();
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre\">") + html + QStringLiteral("</p>");
}

}  // namespace harumo::qt
