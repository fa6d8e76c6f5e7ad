#include "design/bn_dialog_card.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace card_detail {

constexpr QRgb kShadowColor = 0x4C000000;

// Clips the card to its rounded corners and draws the shadow around it.
class RoundedShadowEffect : public QGraphicsEffect {
public:
    RoundedShadowEffect(qreal radius, qreal blur, qreal spread, QObject *parent)
        : QGraphicsEffect(parent), m_radius(radius), m_blur(blur), m_spread(spread)
    {
    }

    QRectF boundingRectFor(const QRectF &rect) const override
    {
        const qreal grow = m_blur + m_spread;
        return rect.adjusted(-grow, -grow, grow, grow);
    }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull())
            return;
        const qreal dpr = source.devicePixelRatio();
        const QRectF box(offset, QSizeF(source.size()) / dpr);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A stack of widening, fading outlines stands in for a Gaussian blur of the shadow.
        const int steps = std::max(1, int(std::ceil(m_blur)));
        QColor shade = QColor::fromRgba(kShadowColor);
        for (int i = steps; i >= 1; --i) {
            const qreal grow = m_spread + i;
            QColor c = shade;
            c.setAlphaF(shade.alphaF() * (1.0 - qreal(i) / (steps + 1)) / steps * 2);
            painter->setPen(Qt::NoPen);
            painter->setBrush(c);
            painter->drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), m_radius + grow, m_radius + grow);
        }
        if (m_spread > 0) {
            painter->setBrush(shade);
            painter->drawRoundedRect(box.adjusted(-m_spread, -m_spread, m_spread, m_spread), m_radius + m_spread,
                                     m_radius + m_spread);
        }
        QPainterPath clip;
        clip.addRoundedRect(box, m_radius, m_radius);
        painter->setClipPath(clip);
        painter->drawPixmap(box.topLeft(), source);
        painter->restore();
    }

private:
    qreal m_radius;
    qreal m_blur;
    qreal m_spread;
};

} // namespace card_detail

BNDialogCard::BNDialogCard(QWidget *view, qreal radius, qreal blur, qreal spread, QWidget *parent)
    : QWidget(parent), m_view(view), m_radius(radius)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    setGraphicsEffect(new card_detail::RoundedShadowEffect(radius, blur, spread, this));
}
