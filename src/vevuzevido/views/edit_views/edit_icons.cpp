#include "vevuzevido/views/edit_views/edit_icons.h"

#include "vevuzevido/state/mv_image_asset.h"

#include <QPixmapCache>

QPixmap EditIcons::pixmap(const QString &name, int width, int height, QColor color)
{
    // The bars ask for their pictures at every rebuild; drawing an SVG each time would be most of it.
    const QString key = QStringLiteral("edit_icons/%1/%2x%3/%4")
                            .arg(name)
                            .arg(width)
                            .arg(height)
                            .arg(color.isValid() ? color.rgba() : 0u, 0, 16);
    QPixmap found;
    if (QPixmapCache::find(key, &found))
        return found;
    found = QPixmap::fromImage(MvImageAsset::load(name, width, height, color));
    QPixmapCache::insert(key, found);
    return found;
}
