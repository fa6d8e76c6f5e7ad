/*
 * Draws a radio mark with its caption and blends the mark from one look to the next. Events and
 * setCheckedValue lead to refreshMark, which asks the theme for the look of the present states
 * and, when it differs from m_to, restarts a run from 0 to 1. Steps of that run only ask for a
 * repaint; paintEvent then takes the blended look from markDecoration.
 */
#include "design/fluent_radio_button.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace radio_detail {

QColor lerpColor(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QEasingCurve easeInOut()
{
    QEasingCurve c(QEasingCurve::BezierSpline);
    c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return c;
}

constexpr QRgb kFocusRing = 0xE6000000;

} // namespace radio_detail

RadioMarkDecoration RadioMarkDecoration::lerp(const RadioMarkDecoration &a, const RadioMarkDecoration &b, qreal t)
{
    // Each part is blended on its own: widths 1 and 5 at t 0.25 give 1 + 4 * 0.25 = 2.
    return {radio_detail::lerpColor(a.borderColor, b.borderColor, t), a.borderWidth + (b.borderWidth - a.borderWidth) * t,
            radio_detail::lerpColor(a.fill, b.fill, t)};
}

FluentRadioButton::FluentRadioButton(bool checked, Callback onChanged, QString caption, BNTextStyle captionStyle,
                                     FluentRadioButtonTheme theme, QWidget *parent)
    : QAbstractButton(parent), m_onChanged(std::move(onChanged)), m_captionStyle(captionStyle),
      m_theme(std::move(theme)), m_animation(new QVariantAnimation(this))
{
    setText(caption);
    setCheckable(true); // reported as checked or not; nextCheckState keeps the owner's value
    setChecked(checked);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes after setChecked, because decorationFor chooses by isChecked. With both ends equal the
    // first paint shows the final look at once.
    m_from = m_to = decorationFor(states());
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kChangeMs);
    m_animation->setEasingCurve(radio_detail::easeInOut());
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onChanged)
            m_onChanged(!isChecked());
    });
}

void FluentRadioButton::setCheckedValue(bool checked)
{
    // setChecked does not emit clicked, so the owner's callback is not called back from here.
    setChecked(checked);
    refreshMark();
}

FluentRadioStates FluentRadioButton::states() const
{
    return {m_hovered, isDown(), hasFocus(), !isEnabled()};
}

RadioMarkDecoration FluentRadioButton::decorationFor(const FluentRadioStates &states) const
{
    // The theme may leave a function unset or return nothing for some states; both cases end in
    // the default look.
    const auto &pick = isChecked() ? m_theme.checkedDecoration : m_theme.uncheckedDecoration;
    std::optional<RadioMarkDecoration> decoration = pick ? pick(states) : std::nullopt;
    return decoration.value_or(RadioMarkDecoration{});
}

RadioMarkDecoration FluentRadioButton::markDecoration() const
{
    // An animation that has not run yet stands at time 0, and the look is m_to. After a finished
    // run its value stays at 1, so the blend below gives m_to as well.
    if (m_animation->state() == QAbstractAnimation::Stopped && m_animation->currentTime() == 0)
        return m_to;
    return RadioMarkDecoration::lerp(m_from, m_to, m_animation->currentValue().toDouble());
}

QColor FluentRadioButton::captionColor() const
{
    const std::optional<QColor> themed = m_theme.foregroundColor ? m_theme.foregroundColor(states()) : std::nullopt;
    return themed.value_or(m_captionStyle.color);
}

void FluentRadioButton::refreshMark()
{
    const RadioMarkDecoration target = decorationFor(states());
    if (target != m_to) {
        // Read before m_to changes and the animation stops, so a change in mid-run goes on from
        // the look on screen. Halfway from width 1 to 3 the new run starts at 2.
        m_from = markDecoration();
        m_to = target;
        m_animation->stop();
        m_animation->start();
    }
    // Needed even when the mark keeps its look, because the caption colour and the focus ring
    // depend on the states too.
    update();
}

bool FluentRadioButton::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_hovered = true;
        break;
    case QEvent::Leave:
        m_hovered = false;
        break;
    default:
        break;
    }
    // The base class runs between the two switches: it is what changes isDown on a press or
    // release, so refreshMark would read the old state if it came first.
    const bool handled = QAbstractButton::event(event);
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
        refreshMark();
        break;
    default:
        break;
    }
    return handled;
}

QSize FluentRadioButton::sizeHint() const
{
    const QFontMetricsF metrics(m_captionStyle.font());
    // A caption 50 wide gives 16 + 6 + 50 = 72; an empty one drops the gap as well and leaves 16.
    const qreal width = kMarkSize + (text().isEmpty() ? 0 : kGap + metrics.horizontalAdvance(text()));
    return QSize(qCeil(width), qCeil(qMax(kMarkSize, metrics.height())));
}

void FluentRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const RadioMarkDecoration mark = markDecoration();
    const QRectF outer(0, (height() - kMarkSize) / 2, kMarkSize, kMarkSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark.fill);
    painter.drawEllipse(outer);
    if (mark.borderWidth > 0) {
        // The border lies inside the mark.
        const qreal w = qMin(mark.borderWidth, kMarkSize / 2);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(mark.borderColor, w));
        // A pen is centred on its path, so the ellipse moves in by half the width. With width 2 it
        // is 14 across, and the outer edge of the border still meets the 16 of the mark.
        painter.drawEllipse(outer.adjusted(w / 2, w / 2, -w / 2, -w / 2));
    }
    if (!text().isEmpty()) {
        painter.setFont(m_captionStyle.font());
        painter.setPen(captionColor());
        painter.drawText(QRectF(kMarkSize + kGap, 0, width() - kMarkSize - kGap, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor::fromRgba(radio_detail::kFocusRing), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
}
