/*
 * Builds small widgets for a tool row; addUseAll places a switch, such as one from useAllSwitch,
 * beside its label.
 */
#include "views/image/edit/pdf/pdf_editor_row.h"

#include "design/bn_switch.h"
#include "design/design_translation.h"

#include <QHBoxLayout>
#include <QLabel>

namespace pdf_editor_row {

QWidget *divider()
{
    // Created without a parent, so the layout or widget that takes it in becomes its owner.
    auto *line = new QWidget;
    line->setFixedSize(1, 20);
    line->setAutoFillBackground(true);
    line->setPalette(QPalette(QColor::fromRgba(0xFFDCDCDC)));
    return line;
}

BNSwitch *useAllSwitch(bool useAll, std::function<void()> onUseAll)
{
    // The value the switch reports is dropped, because the callback takes none.
    return new BNSwitch(useAll, [onUseAll = std::move(onUseAll)](bool) {
        if (onUseAll)
            onUseAll();
    });
}

void addUseAll(QHBoxLayout *row, BNSwitch *useAll)
{
    auto *label = new QLabel(DesignTranslation::tr(QStringLiteral("dialog_global_used")));
    label->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px;"));
    row->addWidget(useAll);
    row->addSpacing(-8);
    row->addWidget(label);
    row->addSpacing(8);
}

} // namespace pdf_editor_row
