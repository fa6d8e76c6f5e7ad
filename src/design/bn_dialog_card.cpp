/*
 * Puts a view on a painted white rounded card and keeps a margin around it for the shadow. The
 * layout sizes the view, each resize of the view cuts its mask anew, and painting reads the view's
 * geometry so that shadow, card and mask share one outline.
 */
#include "design/bn_dialog_card.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BNDialogCard::BNDialogCard(QWidget *view, qreal radius, qreal blur, qreal spread, QWidget *parent)
    : QWidget(parent), m_view(view), m_radius(radius), m_blur(blur), m_spread(spread)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    // The margin must hold the widest shadow outline, or the widget's edge would cut it off: blur
    // 8 with spread 0 gives 8, blur 2 with spread 1 gives 3.
    const int margin = int(std::ceil(blur + spread));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(view);
    // A mask is a fixed region that doesn't follow the widget's size, so it is rebuilt from the
    // view's resize events.
    view->installEventFilter(this);
}

bool BNDialogCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        clipToRoundedCorners(m_view, m_radius);
    return QWidget::eventFilter(watched, event);
}

void BNDialogCard::clipToRoundedCorners(QWidget *view, qreal radius)
{
    QPainterPath shape;
    shape.addRoundedRect(QRectF(view->rect()), radius, radius);
    view->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void BNDialogCard::paintShadow(QPainter &painter, const QRectF &box, qreal radius, QColor colour, qreal blur,
                               qreal spread, QPointF offset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF at = box.translated(offset);
    // Widening, fading outlines stand in for a Gaussian blur of the shadow.
    const int steps = std::max(1, int(std::ceil(blur)));
    // Runs from the widest outline to the narrowest, so the layers add up towards the box. With
    // blur 8, the outermost has 1/64 of the colour's alpha and the innermost 1/8.
    for (int i = steps; i >= 1; --i) {
        const qreal grow = spread + i;
        QColor c = colour;
        c.setAlphaF(colour.alphaF() / steps * (1.0 - qreal(i - 1) / steps));
        painter.setBrush(c);
        painter.drawRoundedRect(at.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    if (spread > 0) {
        painter.setBrush(colour);
        painter.drawRoundedRect(at.adjusted(-spread, -spread, spread, spread), radius + spread, radius + spread);
    }
    painter.restore();
}

void BNDialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = m_view->geometry();
    paintShadow(painter, box, m_radius, QColor::fromRgba(kShadowColor), m_blur, m_spread);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, m_radius, m_radius);
}
