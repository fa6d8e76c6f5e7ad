#include "views/main/app_images.h"

#include "vevuzevido/state/mv_image_asset.h"

QPixmap AppImages::pixmap(const QString &file, int side, const QColor &tint)
{
    return QPixmap::fromImage(MvImageAsset::loadResource(QStringLiteral("assets/images/") + file, side, side, tint));
}
