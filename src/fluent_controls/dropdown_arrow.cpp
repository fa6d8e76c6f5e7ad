/*
 * Paints a round-capped chevron at fixed coordinates in a fixed-size widget, using the tint if
 * set.
 */
#include "fluent_controls/dropdown_arrow.h"

#include <QPainter>

DropdownArrow::DropdownArrow(QWidget *parent) : QWidget(parent)
{
    setFixedSize(side, side);
}

void DropdownArrow::setTint(std::optional<QColor> tint)
{
    m_tint = tint;
    update();
}

void DropdownArrow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(), 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Symmetric about x 6, the middle of the 12 pixel side.
    p.drawPolyline(QList<QPointF>{{2.5, 4.5}, {6, 8}, {9.5, 4.5}});
}
