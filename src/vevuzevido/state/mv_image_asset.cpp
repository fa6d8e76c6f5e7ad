#include "vevuzevido/state/mv_image_asset.h"

QString MvImageAsset::path(const QString &name)
{
    QString result = QStringLiteral("packages/") + QLatin1String(package) + QLatin1Char('/') +
                     QLatin1String(folder) + name;
    if (!name.contains(QLatin1Char('.')))
        result += QStringLiteral(".png");
    return result;
}

QImage MvImageAsset::load(const QString &name, int width, int height, const QColor &color)
{
    QImage image(QStringLiteral(":/") + path(name));
    if (image.isNull())
        return image;
    if (width > 0 || height > 0) {
        const QSize target(width > 0 ? width : image.width(), height > 0 ? height : image.height());
        image = image.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (color.isValid()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    return image;
}
