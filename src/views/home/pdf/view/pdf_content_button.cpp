/*
 * Wraps one BNButton that gets its whole look and its tap callback from an options record filled
 * beforehand. The selected state is fixed at construction, so showing another state takes a new
 * widget.
 */
#include "views/home/pdf/view/pdf_content_button.h"

#include "design/bn_button.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>

PdfContentButton::PdfContentButton(const QString &text, const QString &imageName, bool selected,
                                   std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), selected_(selected)
{
    // Selection changes the text and border colour only; the icon and the white fill stay the
    // same.
    const QColor ink = QColor::fromRgba(selected ? kBlue : kText);
    BNButtonOptions options;
    options.onTap = std::move(onTap);
    options.height = kHeight;
    options.cornerRadius = 6;
    options.fillColor = QColor(Qt::white);
    options.border = BNBorderSide{1, QColor::fromRgba(selected ? kBlue : kOutline)};
    options.padding = QMargins(10, 0, 10, 0);
    options.text = text;
    options.textStyle = BNTextStyle{ink, 13, 400, std::nullopt};
    options.icon = AppImages::pixmap(imageName, kIconSide);
    options.iconSize = QSize(kIconSide, kIconSide);
    options.spacing = 6;
    options.cursor = Qt::PointingHandCursor;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Made without a parent: adding it to the row's layout gives it this widget as owner.
    button_ = new BNButton(options);
    row->addWidget(button_);
}
