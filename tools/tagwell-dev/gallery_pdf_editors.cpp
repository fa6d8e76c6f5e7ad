// Gallery pictures of the PDF page editors: the crop with its grid lines and the automatic split's boxes.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "print/pdf_image_util.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_page.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_util.h"
#include "views/image/edit/pdf/image_edit_pdf_page.h"
#include "views/image/edit/pdf/image_edit_pdf_util.h"

namespace gallery_pdf_editors_detail {

// A page of six shipping labels, two across and three down, the way a label sheet renders from a PDF.
QByteArray labelSheetPage()
{
    QImage page(850, 1100, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setPixelSize(30);
    painter.setFont(font);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QRectF label(60 + column * 400, 70 + row * 340, 330, 280);
            painter.setPen(QPen(Qt::black, 4));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(label, 14, 14);
            for (int x = 0; x < 190; x += 8)
                painter.fillRect(QRectF(label.left() + 30 + x, label.top() + 30, (x / 8) % 3 + 2, 110), Qt::black);
            painter.drawText(label.topLeft() + QPointF(30, 190),
                             QStringLiteral("Order %1").arg(10480 + row * 2 + column));
            painter.drawText(label.topLeft() + QPointF(30, 235), QStringLiteral("76 x 50 mm"));
        }
    }
    painter.end();
    return PdfImageUtil::covertImage(page);
}

void pdfEditorPictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QByteArray page = labelSheetPage();
    {
        auto *crop = new ImageEditPdfPage(OverlayManager::instance(), {ImageEditBean::kRectangle, std::nullopt, page});
        crop->util()->horizontalController->setText(QStringLiteral("2"));
        crop->util()->verticalController->setText(QStringLiteral("1"));
        // What the count cells do on every change.
        crop->util()->updateUI();
        g.save(QStringLiteral("pdf_pane_crop_editor"), crop, ImageEditPdfPage::kSize, gallery_dev::maskedBackdrop());
    }
    {
        auto *split = new ImageEditPdfAiPage({ImageEditBean::kRectangle, std::nullopt, page});
        ImageEditPdfAiUtil *util = split->util();
        util->spaceX = 0.1;
        // The boxes come from the detection the dialog starts once it is up.
        gallery_dev::waitWhile([util] { return !util->offsets || OverlayManager::instance().loadingView(); });
        g.save(QStringLiteral("pdf_pane_ai_editor"), split, ImageEditPdfAiPage::kSize, gallery_dev::maskedBackdrop());
    }
    DesignTranslation::install(nullptr);
}

} // namespace gallery_pdf_editors_detail

TAGWELL_GALLERY_PICTURES(gallery_pdf_editors_detail::pdfEditorPictures);
