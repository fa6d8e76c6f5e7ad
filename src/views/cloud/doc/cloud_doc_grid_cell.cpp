#include "views/cloud/doc/cloud_doc_grid_cell.h"

#include "app/bean/doc_bean.h"
#include "app/utils/app_images.h"
#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"

#include "design/bn_button.h"

#include <QFile>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kInset = 8;

} // namespace

CloudDocGridCell::CloudDocGridCell(TemplateCellArgs args, QWidget *parent)
    : TemplateCell(std::move(args), kCheckBox, parent)
{
    rebuild();
}

TemplateCover CloudDocGridCell::cover(const DocBean &doc)
{
    if (doc.cover.isEmpty())
        return {};
    if (doc.cover.startsWith(QLatin1String("http://")) || doc.cover.startsWith(QLatin1String("https://")))
        return doc.cover;
    QFile picture(mipmap(doc.cover));
    if (!picture.open(QIODevice::ReadOnly))
        return {};
    return picture.readAll();
}

QWidget *CloudDocGridCell::buildContent()
{
    const TemplateCellArgs &a = args();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, kInset);
    column->setSpacing(0);

    cover_ = new TemplateCoverView(a.cover, false, kCellRadius, 36);
    cover_->setFixedHeight(int(a.coverHeight));
    column->addWidget(cover_);
    checkHost_ = new QWidget(cover_);
    checkHost_->setGeometry(0, 0, kCheckBox, kCheckBox);

    auto *titleLine = new QWidget;
    titleLine->setFixedHeight(kTitleLine);
    auto *row = new QHBoxLayout(titleLine);
    row->setContentsMargins(kInset, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(new ElidedLabel(a.title, QColor::fromRgba(kTitleColor), 13), 1);
    more_ = template_cell_parts::moreButton(a.onMore);
    row->addWidget(more_);
    column->addWidget(titleLine);

    auto *time = new ElidedLabel(a.time, QColor::fromRgba(kGrey), 12);
    time->setContentsMargins(kInset, 0, 0, 0);
    column->addWidget(time);
    column->addStretch(1);
    return content;
}
