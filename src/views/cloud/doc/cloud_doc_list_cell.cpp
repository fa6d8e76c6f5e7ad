#include "views/cloud/doc/cloud_doc_list_cell.h"

#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"

#include "design/bn_button.h"

#include <QHBoxLayout>

using namespace template_cell_parts;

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
    row->addSpacing(18);
    row->addWidget(titleLabel(a.title), 1);
    row->addSpacing(10);
    row->addWidget(listTimeLabel(a.time));
    more_ = template_cell_parts::moreButton(a.onMore);
    row->addWidget(more_);
    return content;
}
