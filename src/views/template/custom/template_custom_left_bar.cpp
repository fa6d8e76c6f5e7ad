#include "views/template/custom/template_custom_left_bar.h"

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
    m_title = new TemplateCustomTitleCell(util);
    m_type = new TemplateCustomTypeCell(util);
    m_size = new TemplateCustomSizeCell(util);
    m_shape = new TemplateCustomShapeCell(util);
    m_columns = new TemplateCustomColumnCell(util);
    m_bg = new TemplateCustomBgCell(util);
    for (QWidget *cell : std::initializer_list<QWidget *>{m_title, m_type, m_size, m_shape, m_columns, m_bg})
        column->addWidget(cell);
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
    m_send = new BNButton(send);
    column->addWidget(m_send);
}

void TemplateCustomLeftBar::refresh()
{
    m_type->refresh();
    m_size->refresh();
    m_shape->refresh();
    m_columns->refresh();
    m_bg->refresh();
}
