#include "window/qt/key_repeats.h"

#include <QKeyEvent>
#include <utility>

namespace harumo::qt {

void KeyRepeats::onRelease(const QKeyEvent& release) {
    releasedKey_ = release.nativeScanCode();
    releasedAt_ = release.timestamp();
}

KeyRepeat KeyRepeats::repeatOf(const QKeyEvent& press) {
    const bool pairedWithRelease = std::exchange(releasedKey_, 0) == press.nativeScanCode() &&
                                   releasedAt_ == press.timestamp() && press.nativeScanCode() != 0;
    return press.isAutoRepeat() || pairedWithRelease ? KeyRepeat::Held : KeyRepeat::First;
}

}  // namespace harumo::qt
