#include "window/qt/utf8_text_data.h"

#include <QVariant>

namespace harumo::qt {

namespace {

const QString TEXT_PLAIN = QStringLiteral("text/plain");
const QString TEXT_PLAIN_UTF8 = QStringLiteral("text/plain;charset=utf-8");

}  // namespace

Utf8TextData::Utf8TextData(std::string_view utf8)
    : utf8_{utf8.data(), static_cast<qsizetype>(utf8.size())} {
}

QStringList Utf8TextData::formats() const {
    return {TEXT_PLAIN, TEXT_PLAIN_UTF8};
}

bool Utf8TextData::hasFormat(const QString& mimeType) const {
    return mimeType == TEXT_PLAIN || mimeType == TEXT_PLAIN_UTF8;
}

QVariant Utf8TextData::retrieveData(const QString& mimeType, QMetaType type) const {
    if (!hasFormat(mimeType)) {
        return {};
    }
    if (type.id() == QMetaType::QString) {
        return QString::fromUtf8(utf8_);
    }
    return utf8_;  // shares the bytes, no copy
}

}  // namespace harumo::qt
