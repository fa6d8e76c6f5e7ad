/*
 * Shows a warning icon and a localized text on a coloured strip of fixed height. The text is read
 * once, in the constructor, and takes the width the icon leaves.
 */
#include "views/template/subview/template_tip.h"

#include "views/template/subview/template_cell_parts.h"

#include "app/utils/locale_text_util.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>
#include <QPainter>

TemplateTip::TemplateTip(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(5);
    auto *icon = new QLabel;
    icon->setPixmap(AppImages::pixmap(QStringLiteral("ic_warning.png"), 16));
    icon->setFixedSize(16, 16);
    row->addWidget(icon);
    text_ = new template_cell_parts::ElidedLabel(LocaleTextUtil::text(QStringLiteral("hint_cloud_oversize_template_add")),
                                                  QColor::fromRgba(kTextColor), 12);
    row->addWidget(text_, 1);
}

void TemplateTip::paintEvent(QPaintEvent *)
{
    // Qt paints a parent before its children, so the icon and text stand on this fill.
    QPainter(this).fillRect(rect(), QColor::fromRgba(kFill));
}
