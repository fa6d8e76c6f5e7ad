#include "vevuzevido/views/edit_views/edit_icons.h"

#include "vevuzevido/state/mv_image_asset.h"

QPixmap EditIcons::pixmap(const QString &name, int width, int height, QColor color)
{
    return QPixmap::fromImage(MvImageAsset::load(name, width, height, color));
}
