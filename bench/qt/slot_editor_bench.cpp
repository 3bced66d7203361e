// The slot editor on a 10 MB slot: the time from asking for it to its first picture, against a
// bare Qt text editor given the same text in the same run, and the time a keystroke takes to be
// typed and shown, against the same editor on a short slot. Goals: open within a second, and
// typing that keeps up (a keystroke well under a frame of 16 ms).
// Run: QT_QPA_PLATFORM=offscreen build/<dir>/bench/qt/slot_editor_bench
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "window/qt/qt_text.h"
#include "window/qt/slot_editor_dialog.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t BIG = std::size_t{10} << 20;
constexpr int ROUNDS = 5;
constexpr int KEYS = 40;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string slotText(std::size_t bytes) {
    const std::string line =
        "a line of a large slot, \xE3\x83\x8F\xE3\x83\xAB\xE3\x83\xA2, the quick brown fox\n";
    std::string text;
    text.reserve(bytes);
    while (text.size() + line.size() <= bytes) {
        text += line;
    }
    return text;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Shown and painted once.
void settle(QWidget& window) {
    window.show();
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
    }
}

// From the slot's UTF-8 to the editor on the screen, as the window opens it.
double openEditor(const std::string& text) {
    const Clock::time_point start = Clock::now();
    harumo::qt::SlotEditorDialog dialog{0, harumo::qt::toQString(text), nullptr};
    settle(dialog);
    return msSince(start);
}

double openBareEditor(const QString& text) {
    const Clock::time_point start = Clock::now();
    QPlainTextEdit editor;
    editor.setPlainText(text);
    settle(editor);
    return msSince(start);
}

// A keystroke at the end of the text, typed and painted.
double keystroke(const std::string& text) {
    harumo::qt::SlotEditorDialog dialog{0, harumo::qt::toQString(text), nullptr};
    settle(dialog);
    auto* editor = dialog.findChild<QPlainTextEdit*>(QStringLiteral("SlotEditorText"));
    editor->moveCursor(QTextCursor::End);
    std::vector<double> keys;
    for (int n = 0; n < KEYS; ++n) {
        const Clock::time_point start = Clock::now();
        QKeyEvent press{QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")};
        QCoreApplication::sendEvent(editor, &press);
        QKeyEvent release{QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")};
        QCoreApplication::sendEvent(editor, &release);
        editor->viewport()->repaint();
        keys.push_back(msSince(start));
    }
    return median(keys);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app{argc, argv};
    const std::string big = slotText(BIG);
    const std::string small = slotText(1024);
    const QString bigText = harumo::qt::toQString(big);
    std::vector<double> ours;
    std::vector<double> bare;
    for (int round = 0; round < ROUNDS; ++round) {
        ours.push_back(openEditor(big));
        bare.push_back(openBareEditor(bigText));
    }
    const double open = median(ours);
    const double baseline = median(bare);
    const double bigKey = keystroke(big);
    const double smallKey = keystroke(small);
    std::printf("slot of %.1f MB in %zu lines\n", static_cast<double>(big.size()) / 1e6,
                static_cast<std::size_t>(std::count(big.begin(), big.end(), '\n')));
    std::printf("editor open, text and picture:     %8.1f ms (goal: under 1000 ms)\n", open);
    std::printf("bare QPlainTextEdit, same text:    %8.1f ms (baseline; %.2f x)\n", baseline,
                open / baseline);
    std::printf("keystroke in the 10 MB slot:       %8.3f ms (median of %d)\n", bigKey, KEYS);
    std::printf("keystroke in a 1 KB slot:          %8.3f ms (baseline; %.2f x)\n", smallKey,
                bigKey / smallKey);
    return 0;
}
