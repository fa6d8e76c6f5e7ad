/*
 * Lays out one template as a fixed-height row from the arguments kept by the base class. The
 * constructor sets the height and asks for a rebuild; buildContent then makes a new row widget,
 * adds the optional parts by their flags and keeps pointers to the cover and the buttons it made.
 */
#include "views/template/subview/template_list_cell.h"

#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/unit_text.h"

#include "design/bn_button.h"

#include <QHBoxLayout>

using namespace template_cell_parts;

TemplateListCell::TemplateListCell(TemplateCellArgs args, QWidget *parent)
    : TemplateCell(std::move(args), kCheckBox, parent)
{
    setFixedHeight(kHeight);
    // Called from here because a virtual call in the base constructor would not reach this class's
    // buildContent.
    rebuild();
}

QWidget *TemplateListCell::buildContent()
{
    const TemplateCellArgs &a = args();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(0);

    cover_ = new TemplateCoverView(a.cover, a.isFileError, 4, 2, nullptr, a.coverIdentity);
    cover_->setFixedSize(kCover, kCover);
    row->addWidget(cover_);
    row->addSpacing(18);
    if (a.showStatus) {
        row->addWidget(statusIcon(a.isLocalFile, a.statusTip));
        row->addSpacing(2);
    }
    // The stretch gives the title the width the other parts leave.
    row->addWidget(titleLabel(a.title), 1);
    row->addWidget(new UnitText(a.width, a.height));
    row->addSpacing(10);
    if (a.showTime)
        row->addWidget(listTimeLabel(a.time));
    if (a.showMore) {
        more_ = template_cell_parts::moreButton(a.onMore);
        row->addWidget(more_);
    }
    if (a.showDefault) {
        row->addSpacing(12);
        default_ = template_cell_parts::defaultButton(a.isDefault, a.onDefault);
        row->addWidget(default_);
        row->addSpacing(12);
    }
    return content;
}
