/*
 * Stacks the six setup cells and the confirm button in one column, all working on the same util.
 * The cells are given that util when they are made, and refresh() passes a change on to them.
 * Confirming runs the util's onSend(), so this column holds no label data of its own.
 */
#include "views/template/custom/template_custom_left_bar.h"
#include "design/dialog_keys.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "design/bn_button.h"
#include "design/bn_text_controller.h"
#include "views/template/custom/template_custom_cells.h"
#include "views/template/custom/template_custom_util.h"

#include <QVBoxLayout>

namespace {

constexpr QRgb kBlue = 0xFF3370FF;
constexpr int kButtonHeight = 40;

} // namespace

// Both forms take the field text unparsed, so a half-typed number appears as it stands.
QString TemplateCustomLeftBar::customSizeStr(const TemplateCustomUtil &util)
{
    if (util.type == 1)
        return util.diameterController->text() + UnitUtil::localName();
    return util.widthController->text() + QLatin1Char('*') + util.heightController->text() + UnitUtil::localName();
}

TemplateCustomLeftBar::TemplateCustomLeftBar(TemplateCustomUtil *util, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    title_ = new TemplateCustomTitleCell(util);
    type_ = new TemplateCustomTypeCell(util);
    size_ = new TemplateCustomSizeCell(util);
    shape_ = new TemplateCustomShapeCell(util);
    columns_ = new TemplateCustomColumnCell(util);
    bg_ = new TemplateCustomBgCell(util);
    for (QWidget *cell : std::initializer_list<QWidget *>{title_, type_, size_, shape_, columns_, bg_})
        column->addWidget(cell);
    // The stretch takes the spare height, which keeps the button at the bottom edge.
    column->addStretch();

    BNButtonOptions send;
    send.onTap = [util] { util->onSend(); };
    send.text = LocaleTextUtil::text(util->isEdit ? QStringLiteral("generic_sure") : QStringLiteral("generic_create"));
    send.fillColor = QColor::fromRgba(kBlue);
    send.cornerRadius = 4;
    send.height = kButtonHeight;
    BNTextStyle white;
    white.color = Qt::white;
    white.size = 14;
    send.textStyle = white;
    send.cursor = Qt::PointingHandCursor;
    send_ = new BNButton(send);
    // The accept key gets the same callback as the tap, so both ways of confirming do the same.
    DialogKeys::set(send_, DialogKeys::Key::accept, send.onTap);
    column->addWidget(send_);
}

// The title cell is left out: this passes the change to the other five cells only.
void TemplateCustomLeftBar::refresh()
{
    type_->refresh();
    size_->refresh();
    shape_->refresh();
    columns_->refresh();
    bg_->refresh();
}
