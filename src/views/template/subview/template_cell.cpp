#include "views/template/subview/template_cell.h"

#include "views/template/subview/template_cell_parts.h"

#include "design/bn_button.h"
#include "design/bn_click.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace template_cell_parts;

TemplateCell::TemplateCell(TemplateCellArgs args, int checkSide, QWidget *parent)
    : QWidget(parent), m_args(std::move(args)), m_checkSide(checkSide)
{
    setAttribute(Qt::WA_Hover);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void TemplateCell::setArgs(TemplateCellArgs args)
{
    m_args = std::move(args);
    rebuild();
}

void TemplateCell::rebuild()
{
    // The old content may hold the button whose press led here, so it goes once that press has returned.
    if (m_click) {
        layout()->removeWidget(m_click);
        m_click->hide();
        m_click->deleteLater();
    }
    m_cover = nullptr;
    m_more = nullptr;
    m_default = nullptr;
    m_check = nullptr;
    m_checkHost = nullptr;
    BNClickOptions options;
    options.borderRadius = kCellRadius;
    options.decoration = BNBoxDecoration{QColor(Qt::white), kCellRadius,
                                         BNBorderSide{1, m_args.isMoreOpen ? QColor::fromRgba(kOpenBorder) : QColor(Qt::white)},
                                         std::nullopt};
    options.hoverColor = Qt::transparent;
    m_click = new BNClick(buildContent(), m_args.onTap ? m_args.onTap : [] {}, options);
    layout()->addWidget(m_click);
    applyCheckBox();
}

void TemplateCell::applyCheckBox()
{
    if (!m_checkHost)
        return;
    const bool shown = m_isHover || m_args.isCheck;
    if (shown == (m_check != nullptr))
        return;
    if (m_check) {
        m_check->hide();
        m_check->deleteLater();
        m_check = nullptr;
        return;
    }
    m_check = checkBox(m_args.isCheck, m_checkSide, m_args.onCheck);
    m_check->setParent(m_checkHost);
    m_check->move(0, 0);
    m_check->show();
    m_check->raise();
}

void TemplateCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_args.checkable || m_isHover)
        return;
    m_isHover = true;
    applyCheckBox();
}

void TemplateCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_isHover)
        return;
    m_isHover = false;
    applyCheckBox();
}
