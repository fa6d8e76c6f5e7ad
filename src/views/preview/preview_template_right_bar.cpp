#include "views/preview/preview_template_right_bar.h"

#include "views/main/preview_template_title_bar.h"
#include "views/preview/preview_frame.h"
#include "views/preview/preview_image_bar.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

PreviewTemplateRightBar::PreviewTemplateRightBar(const PreviewRightBarArgs &args, QWidget *parent) : QWidget(parent)
{
    setFixedSize(PreviewFrame::rightWidth, PreviewFrame::contentHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, PreviewFrame::pageBarSpace);
    column->setSpacing(0);
    title_ = new PreviewTemplateTitleBar(args.title, args.columns, args.width, args.height);
    column->addWidget(title_);
    if (!args.mark.isEmpty()) {
        // Said between the label's line and its image, so the image stays whole as the label prints.
        mark_ = new QLabel(args.mark);
        mark_->setWordWrap(true);
        mark_->setContentsMargins(PreviewFrame::pageBarSpace, 4, PreviewFrame::pageBarSpace, 4);
        mark_->setStyleSheet(QStringLiteral("color: #F44336; font-size: 12px; background: #FDECEA;"));
        column->addWidget(mark_);
    }
    image_ = new PreviewImageBar(args.type, args.image, args.direction, args.mirror, args.controller);
    column->addWidget(image_, 1);
    pages_ = new PreviewPageBar(args.pages);
    auto *pageRow = new QHBoxLayout;
    pageRow->setContentsMargins(PreviewFrame::pageBarSpace, 0, PreviewFrame::pageBarSpace, 0);
    pageRow->addWidget(pages_);
    column->addLayout(pageRow);
}

void PreviewTemplateRightBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFFF5F5F6));
    painter.drawRoundedRect(rect(), 8, 8);
}
