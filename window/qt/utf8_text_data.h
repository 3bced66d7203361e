#pragma once

#include <QMimeData>
#include <QStringList>
#include <string>
#include <string_view>

namespace harumo::qt {

// A slot's text as the clipboard's owner offers it: kept in UTF-8, as the board has it, and
// handed out in whatever form a requestor asks for only when one asks. A QString copy would hold
// twice the bytes for as long as harumo owns the clipboard.
class Utf8TextData : public QMimeData {
    Q_OBJECT
public:
    explicit Utf8TextData(std::string_view utf8);

    std::string utf8() const { return utf8_.toStdString(); }

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    QByteArray utf8_;
};

}  // namespace harumo::qt
