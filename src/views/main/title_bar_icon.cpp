#include "views/main/title_bar_icon.h"

#include "views/main/app_images.h"

QString TitleBarIcon::path(const QString &file)
{
    return QStringLiteral("assets/images/title_bar/") + file;
}

QPixmap TitleBarIcon::pixmap(const QString &file, const QColor &tint)
{
    return AppImages::pixmap(QStringLiteral("title_bar/") + file, kSide, tint);
}
