// Colours, text styles and pictures the import dialog's parts share.
#pragma once

#include "app/utils/app_images.h"
#include "app/utils/locale_text_util.h"
#include "design/bn_style.h"

#include <QPixmap>

namespace import_style {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kRed = 0xFFFF5252;
constexpr QRgb kText = 0xFF262626;
constexpr QRgb kGrey = 0xFF8F959E;
constexpr QRgb kLine = 0xFFDEE0E3;
constexpr QRgb kDisabledFill = 0xFFF5F6F8;
constexpr int kRowHeight = 44;
constexpr int kButtonHeight = 28;
// What follows a label in the bars: a full-width colon.

inline QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

inline BNTextStyle textStyle(QRgb colour, qreal size = 14, int weight = 400)
{
    return BNTextStyle{QColor::fromRgba(colour), size, weight, std::nullopt};
}

inline QPixmap picture(const QString &name, const QSize &size)
{
    return QPixmap(mipmap(name)).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace import_style
