/*
 * Reads hexadecimal colour text, six digits as RGB and eight with alpha first.
 */
#include "label_document/entity/label_template_shape_entity.h"

QColor LabelTemplateShapeEntity::colorFromText(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    else if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        digits.remove(0, 2);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok || (digits.size() != 6 && digits.size() != 8))
        return QColor::fromRgba(0xFFFFFFFF);
    // Six digits carry no alpha; without the added 0xFF the colour would be fully transparent.
    // "#FF8000" gives 0xFFFF8000.
    return QColor::fromRgba(digits.size() == 6 ? (0xFF000000u | value) : value);
}
