#include "vevuzevido/state/mv_utils.h"

QString MvUtils::colorToHex(const QColor &color)
{
    return QStringLiteral("#%1").arg(uint(color.rgba()), 8, 16, QLatin1Char('0')).toUpper();
}

bool MvUtils::isUrl(const QString &text)
{
    const QString lower = text.toLower();
    return lower.startsWith(QStringLiteral("https://")) || lower.startsWith(QStringLiteral("http://"));
}
