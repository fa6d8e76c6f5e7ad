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
    auto *column = tileColumn(content);

    cover_ = new TemplateCoverView(a.cover, false, kCellRadius, 36);
    cover_->setFixedHeight(int(a.coverHeight));
    column->addWidget(cover_);

    more_ = template_cell_parts::moreButton(a.onMore);
    addTileTitle(column, a.title)->addWidget(more_);
    addTileLine(column, timeLabel(a.time));
    column->addStretch(1);
    return content;
}
