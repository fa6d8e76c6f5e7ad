// Gallery pictures of the image crop dialog: rectangular and circular crops, and the grid-line layer.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "views/image/edit/editor_crop_line_layer_painter.h"
#include "views/image/edit/image_cropper.h"
#include "views/image/edit/image_edit_page.h"

#include <QBuffer>

namespace gallery_image_edit_detail {

// A small shipping label to crop: a frame, a bar-code-like block and a few text lines.
QByteArray sampleImage()
{
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRoundedRect(QRectF(12, 12, 456, 296), 12, 12);
    // Bar widths cycle through 4, 2 and 3 pixels: x = 40 gives 5 % 3 + 2 = 4, x = 47 gives 2 and x
    // = 54 gives 3. With a step of 7 there is always a gap between bars.
    for (int x = 40; x < 260; x += 7)
        painter.fillRect(QRect(x, 40, (x / 7) % 3 + 2, 110), Qt::black);
    QFont font;
    font.setPixelSize(26);
    painter.setFont(font);
    painter.drawText(QPointF(40, 200), QStringLiteral("Order 10482"));
    painter.drawText(QPointF(40, 240), QStringLiteral("2 x 76 mm rolls"));
    painter.setBrush(QColor(0x33, 0x70, 0xFF));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(370, 100), 60, 60);
    // Ends the painting before the image is encoded, so that no painter is active on it while it
    // is saved.
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The same PNG bytes, dialog size and mask colour are used for all three pictures, so they differ
// only in the crop settings.
void imageEditPictures(gallery_dev::Gallery &g)
{
    // The dialog as an English-speaking user sees it.
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QByteArray image = sampleImage();
    const QRgb mask = 0xFF8A8B8D;
    // No ratio is given for the rectangle, while the circle below passes 1.0.
    g.save("image_edit_rectangular", new ImageEditPage(OverlayManager::instance(), {ImageEditBean::kRectangle, std::nullopt, image}),
           ImageEditPage::kSize, mask);
    g.save("image_edit_circular", new ImageEditPage(OverlayManager::instance(), {ImageEditBean::kCircle, 1.0, image}), ImageEditPage::kSize, mask);
    {
        auto *page = new ImageEditPage(OverlayManager::instance(), {ImageEditBean::kRectangle, std::nullopt, image});
        // This is a copy, so changing it has no effect until setConfig() hands it back. Starting
        // from the current configuration keeps the dialog's other crop settings.
        ImageCropperConfig config = page->cropper()->config();
        config.cropLayerPainter = std::make_shared<EditorCropLineLayerPainter>(2, 3);
        page->cropper()->setConfig(config);
        g.save("image_edit_grid_lines", page, ImageEditPage::kSize, mask);
    }
    DesignTranslation::install(nullptr);
}

} // namespace gallery_image_edit_detail

TAGWELL_GALLERY_PICTURES(gallery_image_edit_detail::imageEditPictures);
