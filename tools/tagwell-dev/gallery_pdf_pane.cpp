// Gallery pictures of the PDF pane: the drop zone, a document's pages over the thumbnail strip, and a text
// water mark being edited on the page.
#include "gallery.h"

#include "app/generated/app_translation.h"
#include "design/design_translation.h"
#include "print/pdf_image_util.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/view/pdf_page.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace gallery_pdf_pane_detail {

// A small shipping-label PDF of `pages` pages, each with its own number, drawn here so the pictures need
// no file.
QByteArray samplePdf(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The writer needs a device that is already open for writing.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QSizeF(4, 6), QPageSize::Inch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 units per inch the 4 x 6 inch page measures 288 x 432, and all coordinates below count
    // on that. The frame runs from 18 to 270 across and from 18 to 414 down, which leaves 18 on
    // every side.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The writer already starts on a first page; a call for page 1 would leave a blank one in
        // front.
        if (page > 1)
            writer.newPage();
        painter.setPen(QPen(Qt::black, 3));
        painter.drawRect(18, 18, 252, 396);
        painter.setFont(QFont(QStringLiteral("Sans"), 22, QFont::Bold));
        painter.drawText(QRect(18, 40, 252, 40), Qt::AlignCenter, QStringLiteral("PARCEL %1").arg(page));
        painter.setFont(QFont(QStringLiteral("Sans"), 12));
        painter.drawText(QRect(36, 110, 220, 80), Qt::AlignLeft | Qt::TextWordWrap,
                         QStringLiteral("Ship to:\nHarbour Street 12\n2401 Northbay"));
        for (int bar = 0; bar < 40; ++bar)
            painter.fillRect(40 + bar * 5, 250, bar % 3 == 0 ? 3 : 1, 90, Qt::black);
        // Grows by 20 with each page so the pages can be told apart: 80 wide on page 1 and 240 on
        // page 9, where it ends at 270, right on the frame. More than nine pages would run past
        // it.
        painter.fillRect(30, 360, 60 + 20 * page, 30, QColor(0x33, 0x70, 0xFF));
    }
    // Finishes the PDF; until then the bytes are not a complete document.
    painter.end();
    return bytes;
}

// Loads the sample into a page that is shown without appearing on the screen, and returns once it
// can be drawn. Ask for at least one page, since the wait needs an image.
PdfPage *openedPage(int pages)
{
    auto *page = new PdfPage(eventBus());
    page->setAttribute(Qt::WA_DontShowOnScreen);
    page->resize(1000, 720);
    page->show();
    page->util()->loadData(samplePdf(pages));
    // Loading goes on after loadData() returns, so this waits both for its end and for the first
    // image.
    gallery_dev::waitWhile([page] { return !page->util()->loadFinish() || page->util()->images.isEmpty(); });
    return page;
}

void pdfPanePictures(gallery_dev::Gallery &g)
{
    DesignTranslation::install([](const QString &key) {
        return AppTranslation::find(AppTranslation::translations(), gallery_dev::galleryLocale(), key);
    });
    const QSize size(1000, 720);
    g.save("pdf_pane_drop_zone", new PdfPage(eventBus()), size);
    g.save("pdf_pane_pages", openedPage(9), size);
    {
        PdfPage *page = openedPage(3);
        PdfPageUtil &util = *page->util();
        // May come back empty; the picture is then saved without the mark.
        const auto mark = PdfImageUtil::textImage(QStringLiteral("SAMPLE"));
        if (mark) {
            util.setting.waterData = *mark;
            // Falls back to the unchanged mark if the opacity step gives nothing.
            util.setting.editWaterData = PdfImageUtil::opacity(*mark, 150).value_or(*mark);
            util.setting.water_index = 2;
            util.setting.water_x = 40;
            util.setting.water_y = 60;
            util.setting.waterMark_width = 150;
            util.setting.waterMark_height = 50;
            util.waterEdit = true;
            // Runs after all fields are set, so the page is updated with the complete mark.
            util.updateUI();
        }
        g.save("pdf_pane_water_mark", page, size);
    }
    // Takes the lookup out again, since it is shared with the pictures drawn later.
    DesignTranslation::install(nullptr);
}

} // namespace gallery_pdf_pane_detail

TAGWELL_GALLERY_PICTURES(gallery_pdf_pane_detail::pdfPanePictures);
