/*
 * Paints a rounded frame by filling the whole shape with the ring colour and then covering its
 * middle with the inner colour, while a layout margin keeps the child off the ring.
 */
#include "design/bn_circle_border.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BNCircleBorder::BNCircleBorder(qreal ringWidth, qreal outerRadius, QColor ringColor, QColor innerColor, QWidget *child,
                               QWidget *parent)
    : QWidget(parent), m_ringWidth(ringWidth), m_outerRadius(outerRadius), m_ringColor(ringColor),
      m_innerColor(innerColor)
{
    auto *layout = new QVBoxLayout(this);
    // Margins are whole pixels, so the width is rounded up: a ring of 1.5 gives a margin of 2 and
    // the child never covers it.
    const int ring = int(std::ceil(ringWidth));
    layout->setContentsMargins(ring, ring, ring, ring);
    if (child)
        layout->addWidget(child);
}

void BNCircleBorder::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outer;
    outer.addRoundedRect(rect(), m_outerRadius, m_outerRadius);
    // This fills the middle too, so a translucent inner colour lets the ring colour show through.
    painter.fillPath(outer, m_ringColor);
    const QRectF inner = QRectF(rect()).adjusted(m_ringWidth, m_ringWidth, -m_ringWidth, -m_ringWidth);
    QPainterPath innerPath;
    if (innerRadius() > 0)
        innerPath.addRoundedRect(inner, innerRadius(), innerRadius());
    else
        innerPath.addRect(inner);
    // The intersection keeps the inner colour inside the rounded outline whatever radius and ring
    // width were given.
    painter.fillPath(innerPath.intersected(outer), m_innerColor);
}
