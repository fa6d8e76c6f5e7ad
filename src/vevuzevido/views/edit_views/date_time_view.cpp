#include "vevuzevido/views/edit_views/date_time_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_text_seting.h"
#include "vevuzevido/views/edit_views/edit_time_seting.h"
#include "label_document/nodes/mv_date_time_node.h"

std::optional<QString> DateTimeView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    return osTr(QStringLiteral("new_time"));
}

void DateTimeView::buildChildren(EditRows &rows)
{
    auto *time = rows.row<EditTimeSeting>(QStringLiteral("time"));
    time->setup(0);
    time->build();
    auto *style = rows.row<EditTextSeting>(QStringLiteral("style"));
    style->setup(kSectionGap, false);
    style->build();
}
