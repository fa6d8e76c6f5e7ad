#include "app/utils/app_color.h"

#include <QRegularExpression>

#include <stdexcept>

QRgb AppColor::colorHex(const QString &text)
{
    if (text.isEmpty())
        return 0x00000000;
    QString hex = text;
    if (hex.size() == 6 || hex.size() == 7)
        hex.prepend(QLatin1String("ff"));
    if (const qsizetype hash = hex.indexOf(QLatin1Char('#')); hash >= 0)
        hex.remove(hash, 1);
    // toUInt alone would also take a sign, blanks or a "0x" prefix.
    static const QRegularExpression digits(QStringLiteral("^[0-9A-Fa-f]{1,8}$"));
    bool ok = false;
    const uint value = digits.match(hex).hasMatch() ? hex.toUInt(&ok, 16) : 0;
    if (!ok)
        throw std::invalid_argument("not a hexadecimal colour: " + text.toStdString());
    return value;
}

std::optional<QRgb> AppColor::tryColorHex(const QString &text)
{
    try {
        return colorHex(text);
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}
