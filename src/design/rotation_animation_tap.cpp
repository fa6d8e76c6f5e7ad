/*
 * Makes an icon that turns once around per accepted tap. The click wrapper calls onAcceptedTap,
 * which starts the animation and then runs the caller's callback. Each animation step stores the
 * turn in m_turn and repaints the icon, which reads that same field through a pointer. A tap that
 * arrives during a turn is dropped, callback included.
 */
#include "design/rotation_animation_tap.h"

#include "design/bn_click.h"

#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace rotation_detail {

// Draws the icon turned about its centre by the owner's current turn.
class TurningIcon : public QWidget {
public:
    TurningIcon(QPixmap icon, QSize size, const qreal *turn) : m_icon(std::move(icon)), m_turn(turn)
    {
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(width() / 2.0, height() / 2.0);
        // The turn is a fraction, so 0.25 draws the icon at 90 degrees; the shifts around this
        // call make the centre the pivot instead of the top-left corner.
        painter.rotate(*m_turn * 360.0);
        painter.translate(-width() / 2.0, -height() / 2.0);
        painter.drawPixmap(rect(), m_icon);
    }

private:
    QPixmap m_icon;
    // Borrowed from the owner, so it must stay valid for as long as the icon can paint.
    const qreal *m_turn;
};

} // namespace rotation_detail

RotationAnimationTap::RotationAnimationTap(QPixmap icon, QSize iconSize, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kTurnMs);
    auto *iconView = new rotation_detail::TurningIcon(std::move(icon), iconSize, &m_turn);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, iconView](const QVariant &value) {
        m_turn = value.toDouble();
        iconView->update();
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this, iconView] {
        // Back to the starting angle, ready for the next turn.
        m_turn = 0;
        iconView->update();
    });
    m_click = new BNClick(iconView, [this] { onAcceptedTap(); }, BNClickOptions{kCornerRadius, std::nullopt, std::nullopt}, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_click);
}

bool RotationAnimationTap::isTurning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void RotationAnimationTap::onAcceptedTap()
{
    if (isTurning())
        return;
    // Started before the callback, so a tap raised from inside the callback already finds the icon
    // turning.
    m_animation->start();
    if (m_onTap)
        m_onTap();
}
