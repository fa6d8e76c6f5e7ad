/*
 * Stacks the serial-number section above the text style section and picks the panel title,
 * preferring the node's own label. Each section gets its gap and options before its build() is
 * called, so keep that order when adding one.
 */
#include "vevuzevido/views/edit_views/serial_number_view.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/views/edit_views/edit_serial_seting.h"
#include "vevuzevido/views/edit_views/edit_text_seting.h"
#include "label_document/nodes/mv_serial_node.h"

std::optional<QString> SerialNumberView::title() const
{
    const auto info = infoNode();
    if (info && info->label)
        return *info->label;
    return osTr(QStringLiteral("new_serial"));
}

void SerialNumberView::buildChildren(EditRows &rows)
{
    auto *serial = rows.row<EditSerialSeting>(QStringLiteral("serial"));
    serial->setTopGap(0);
    serial->build();
    auto *style = rows.row<EditTextSeting>(QStringLiteral("style"));
    style->setup(kSectionGap, false);
    style->build();
}
