// Gallery pictures of the image viewer: the first of three pictures and a middle one with both buttons.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/design_translation.h"
#include "views/image/preview/image_preview_page.h"

#include <QBuffer>

namespace gallery_image_preview_detail {

// A screenshot-like picture: a window frame with a coloured header and a few text bars.
QByteArray screenshot(QColor header, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, size.width(), 40), header);
    painter.setPen(QPen(QColor(0xFFC9CDD4), 2));
    painter.drawRect(QRect(1, 1, size.width() - 2, size.height() - 2));
    for (int y = 70; y < size.height() - 20; y += 36)
        painter.fillRect(QRect(30, y, (size.width() - 60) * (y % 3 + 2) / 4, 14), QColor(0xFFE5E6EB));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void imagePreviewPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QVariantList images{screenshot(QColor(0xFF3370FF), {640, 400}), screenshot(QColor(0xFF00B42A), {300, 520}),
                              screenshot(QColor(0xFFF53F3F), {800, 300})};
    const QRgb mask = 0xFF8A8B8D;
    g.save("image_preview_first", new ImagePreviewPage({0, images}), ImagePreviewPage::kSize, mask);
    g.save("image_preview_middle", new ImagePreviewPage({1, images}), ImagePreviewPage::kSize, mask);
    DesignTranslation::install(nullptr);
}

} // namespace gallery_image_preview_detail

TAGWELL_GALLERY_PICTURES(gallery_image_preview_detail::imagePreviewPictures);
