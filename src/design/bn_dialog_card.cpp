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
    const int margin = int(std::ceil(blur + spread));
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(view);
    view->installEventFilter(this);
}

bool BNDialogCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize)
        clipView();
    return QWidget::eventFilter(watched, event);
}

void BNDialogCard::clipView()
{
    // The view is clipped to the card's rounded corners.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_view->rect()), m_radius, m_radius);
    m_view->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

void BNDialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF box = m_view->geometry();
    // Widening, fading outlines stand in for a Gaussian blur of the shadow.
    const QColor shade = QColor::fromRgba(kShadowColor);
    const int steps = std::max(1, int(std::ceil(m_blur)));
    for (int i = steps; i >= 1; --i) {
        const qreal grow = m_spread + i;
        QColor c = shade;
        c.setAlphaF(shade.alphaF() / steps * (1.0 - qreal(i - 1) / steps));
        painter.setBrush(c);
        painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), m_radius + grow, m_radius + grow);
    }
    if (m_spread > 0) {
        painter.setBrush(shade);
        painter.drawRoundedRect(box.adjusted(-m_spread, -m_spread, m_spread, m_spread), m_radius + m_spread,
                                m_radius + m_spread);
    }
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, m_radius, m_radius);
}
