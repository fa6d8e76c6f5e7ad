/*
 * Sizes the label box from the window's measures and the paper size, and keeps it in the middle of
 * a plain background. A resize only centres the box again; its size changes through apply().
 */
#include "views/home/pdf/view/pdf_content_header.h"

#include "print/home_pdf_frame.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/view/pdf_content_image.h"

#include <QPainter>

PdfContentHeader::PdfContentHeader(PdfPageUtil *util, QWidget *parent)
    : QWidget(parent), util_(util), image_(new PdfContentImage(util, this))
{
}

void PdfContentHeader::apply(double windowHeight, double homeCenterWidth)
{
    const HomePdfSettingBean &setting = util_->setting;
    // The paper's height goes before its width, matching the order of the two window measures.
    image_->apply(HomePdfFrame::fitMaxSize(windowHeight, homeCenterWidth, setting.paperHeight, setting.paperWidth),
                   util_->scale);
    // Must follow the image's apply(), which sets the size that centring reads.
    centre();
}

void PdfContentHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    centre();
}

void PdfContentHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
}

void PdfContentHeader::centre()
{
    // A box zoomed beyond the area starts left of or above it; the area clips what sticks out.
    image_->move((width() - image_->width()) / 2, (height() - image_->height()) / 2);
}
