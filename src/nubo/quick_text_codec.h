// Encodes command text for the printer: GBK for "gb..." charsets (and by default), else UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace nubo {

class QuickTextCodec {
public:
    static QByteArray encode(const QString &text, const std::optional<QString> &charset = std::nullopt);
};

} // namespace nubo
