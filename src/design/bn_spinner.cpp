/*
 * Draws a three-quarter arc and turns it once a second with an endless animation that starts in
 * the constructor.
 */
#include "design/bn_spinner.h"

#include <QPainter>
#include <QVariantAnimation>

BNSpinner::BNSpinner(int side, QColor colour, int stroke, QWidget *parent)
    : QWidget(parent), m_colour(colour), m_stroke(stroke)
{
    setFixedSize(side, side);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(360.0);
    m_animation->setDuration(1000);
    m_animation->setLoopCount(-1);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_angle = value.toDouble();
        update();
    });
    m_animation->start();
}

void BNSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_colour, m_stroke, Qt::SolidLine, Qt::SquareCap));
    // The pen straddles the arc's line, so half its width is kept free at the edges.
    const qreal inset = m_stroke / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // drawArc() takes sixteenths of a degree, counter-clockwise; the minus makes the arc turn
    // clockwise.
    painter.drawArc(box, int(-m_angle * 16), 270 * 16);
}
