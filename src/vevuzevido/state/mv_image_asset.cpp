#include "vevuzevido/state/mv_image_asset.h"

#include <QFile>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>

namespace mv_image_asset_detail {

constexpr int kPlaceholderSide = 16;
constexpr QRgb kPlaceholderColor = 0xFFBBBBBB;

// The compiled-in file of a path, or an empty text when there is none.
QString resourceFile(const QString &path)
{
    const QString file = QStringLiteral(":/") + path;
    if (QFile::exists(file))
        return file;
    if (file.endsWith(QLatin1String(".png"))) {
        const QString drawing = file.chopped(4) + QStringLiteral(".svg");
        if (QFile::exists(drawing))
            return drawing;
    }
    return {};
}

// The size a picture of its natural size takes in the asked one: a missing side keeps the natural one.
QSize fitted(QSize natural, int width, int height)
{
    if (width <= 0 && height <= 0)
        return natural;
    return natural.scaled(width > 0 ? width : natural.width(), height > 0 ? height : natural.height(),
                          Qt::KeepAspectRatio);
}

QImage drawn(const QString &file, int width, int height)
{
    if (file.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer drawing(file);
        QImage image(fitted(drawing.defaultSize(), width, height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawing.render(&painter);
        return image;
    }
    const QImage image(file);
    if (width <= 0 && height <= 0)
        return image;
    return image.scaled(fitted(image.size(), width, height), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// A grey square with a cross, in place of a picture the resources lack; each missing name is logged once.
QImage placeholder(const QString &name, int width, int height)
{
    static QMutex guard;
    static QSet<QString> reported;
    {
        const QMutexLocker lock(&guard);
        if (!reported.contains(name)) {
            reported.insert(name);
            qWarning("no picture named %s among the resources", qUtf8Printable(name));
        }
    }
    QImage image(fitted(QSize(kPlaceholderSide, kPlaceholderSide), width, height),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(QColor::fromRgba(kPlaceholderColor), 1));
    const QRectF box = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRect(box);
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
    return image;
}

} // namespace mv_image_asset_detail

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
    return loadResource(path(name), width, height, color);
}

QImage MvImageAsset::loadResource(const QString &path, int width, int height, const QColor &color)
{
    using namespace mv_image_asset_detail;
    const QString file = resourceFile(path);
    QImage image = file.isEmpty() ? placeholder(path, width, height) : drawn(file, width, height);
    if (color.isValid()) {
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    return image;
}
