#include "views/cloud/doc/cloud_doc_list_cell.h"

#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"

#include "design/bn_button.h"

#include <QHBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kTimeMinWidth = 140;

} // namespace

CloudDocListCell::CloudDocListCell(TemplateCellArgs args, QWidget *parent)
    : TemplateCell(std::move(args), kCheckBox, parent)
{
    setFixedHeight(kHeight);
    rebuild();
}

QWidget *CloudDocListCell::buildContent()
{
    const TemplateCellArgs &a = args();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);

    cover_ = new TemplateCoverView(a.cover, false, 4, 8);
    cover_->setFixedSize(kCover, kCover);
    row->addWidget(cover_);
    checkHost_ = new QWidget(cover_);
    checkHost_->setGeometry(0, 0, kCheckBox, kCheckBox);
    row->addSpacing(18);
    row->addWidget(new ElidedLabel(a.title, QColor::fromRgba(kTitleColor), 13), 1);
    row->addSpacing(10);
    auto *time = new ElidedLabel(a.time, QColor::fromRgba(kGrey), 12);
    time->setMinimumWidth(kTimeMinWidth);
    time->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(time);
    more_ = template_cell_parts::moreButton(a.onMore);
    row->addWidget(more_);
    return content;
}
