/*
 * Draws an on/off switch and turns mouse, key and accessibility input into requests to its owner.
 * A tap or a finished drag calls m_onChanged with the opposite value, and m_value itself changes
 * only when the owner answers through setValue, which starts the slide. Two animations write
 * m_positionT and m_reactionT on every tick, and painting derives the thumb and track colour from
 * these two numbers, so an interrupted run continues from where the thumb stands.
 * m_needsPositionAnimation marks the short time between the end of a drag and the slide that
 * settles it.
 */
#include "design/bn_switch.h"

#include <QAccessibleWidget>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace switch_detail {

// Pointer travel before a press turns into a drag.
constexpr qreal kDragSlop = 2;

qreal ease(qreal t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1, 1));
        return c;
    }();
    // The ends are returned as they are, so that a settled thumb sits exactly at 0 or 1 and not at
    // a rounded curve value.
    return t <= 0 || t >= 1 ? t : curve.valueForProgress(t);
}

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

// Channel by channel, cut to whole steps as colour blends are.
QColor lerpColor(const QColor &a, const QColor &b, qreal t)
{
    // From 220 to 51 at t = 0.5 gives 135.5, cut to 135. The clamp keeps a t outside 0..1 within
    // the valid channel range.
    const auto channel = [t](int x, int y) { return std::clamp(int(x + (y - x) * t), 0, 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

// A soft shadow of a pill: layers growing outwards, each adding a little of the colour.
void paintPillShadow(QPainter &painter, const QRectF &pill, QRgb color, qreal dy, qreal blur)
{
    constexpr int kLayers = 6;
    QColor c = QColor::fromRgba(color);
    const qreal alpha = c.alphaF() / kLayers;
    c.setAlphaF(float(alpha));
    for (int i = 0; i < kLayers; ++i) {
        // The layers run evenly from blur / 2 inside the pill to blur / 2 outside it: a blur of 8
        // gives -4, -2.4, -0.8, 0.8, 2.4 and 4. All six overlap in the middle and only the last
        // reaches the rim, which makes the edge fade.
        const qreal grow = blur / 2 * (2.0 * i / (kLayers - 1) - 1);
        const QRectF r = pill.translated(0, dy).adjusted(-grow, -grow, grow, grow);
        // A pill thinner than the blur shrinks to nothing in its inner layers.
        if (r.height() <= 0 || r.width() <= 0)
            continue;
        QPainterPath path;
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        painter.fillPath(path, c);
    }
}

} // namespace switch_detail

// Reports the switch as an always enabled toggle whose press (and toggle) action taps it.
class BNSwitchAccessible : public QAccessibleWidget {
public:
    explicit BNSwitchAccessible(BNSwitchContent *control) : QAccessibleWidget(control, QAccessible::CheckBox) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.disabled = false;
        state.checkable = true;
        state.checked = control()->value();
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString &name) override
    {
        // Goes the same way as a key press, so the owner decides here too whether the value
        // changes.
        if (name == pressAction() || name == toggleAction())
            control()->handleTap();
    }

private:
    // The cast holds because the constructor accepts nothing but a BNSwitchContent.
    BNSwitchContent *control() const { return static_cast<BNSwitchContent *>(widget()); }
};

namespace switch_detail {

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    // Null for other objects leaves them to the remaining accessibility factories; a BNSwitch
    // passes the cast as a subclass.
    auto *control = qobject_cast<BNSwitchContent *>(object);
    return control ? new BNSwitchAccessible(control) : nullptr;
}

} // namespace switch_detail

// The thumb starts at the end that matches the value, so the first show has no slide. onChanged
// must not be empty, since it is called without a check.
BNSwitchContent::BNSwitchContent(bool value, Callback onChanged, QColor activeColor, QColor trackColor,
                                 QWidget *parent)
    : QWidget(parent), m_value(value), m_onChanged(std::move(onChanged)), m_activeColor(activeColor),
      m_trackColor(trackColor), m_positionT(value ? 1 : 0), m_positionAnimation(new QVariantAnimation(this)),
      m_reactionAnimation(new QVariantAnimation(this))
{
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(switch_detail::accessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    setFixedSize(kBoxSize);
    // Focus comes by Tab and not by a click, so using the mouse does not bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    connect(m_positionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_positionT = t.toDouble();
        update();
    });
    connect(m_reactionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_reactionT = t.toDouble();
        update();
    });
}

void BNSwitchContent::setValue(bool value)
{
    // After a drag even an unchanged value has to go on, because the thumb may have been left
    // between the ends.
    if (value == m_value && !m_needsPositionAnimation)
        return;
    m_value = value;
    // The flag is passed by value before the callee clears it: linear when answering a drag, eased
    // otherwise.
    resumePositionAnimation(m_needsPositionAnimation);
}

qreal BNSwitchContent::position() const
{
    if (m_linearCurve)
        return m_positionT;
    // The way back uses the curve mirrored, so that sliding off starts and ends with the same pace
    // as sliding on. Both forms meet at 0 and 1.
    return m_positionForward ? switch_detail::ease(m_positionT) : 1 - switch_detail::ease(1 - m_positionT);
}

qreal BNSwitchContent::reaction() const
{
    return switch_detail::ease(m_reactionT);
}

void BNSwitchContent::runTo(QVariantAnimation *animation, qreal from, qreal to, int fullMs)
{
    animation->stop();
    // A run covers the rest of the way in its share of the full time.
    animation->setDuration(qMax(1, qRound(fullMs * std::abs(to - from))));
    // With the duration above, a run from 0.25 to 1 at 200 ms in full takes 150 ms; a run with no
    // way to go still gets 1 ms.
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->start();
}

void BNSwitchContent::resumePositionAnimation(bool isLinear)
{
    m_needsPositionAnimation = false;
    m_linearCurve = isLinear;
    m_positionForward = m_value;
    runTo(m_positionAnimation, m_positionT, m_value ? 1 : 0, kToggleMs);
}

void BNSwitchContent::handleTapDown()
{
    m_needsPositionAnimation = false;
    runTo(m_reactionAnimation, m_reactionT, 1, kReactionMs);
}

void BNSwitchContent::handleTapUp()
{
    m_needsPositionAnimation = false;
    handleTapCancel();
}

void BNSwitchContent::handleTapCancel()
{
    runTo(m_reactionAnimation, m_reactionT, 0, kReactionMs);
}

void BNSwitchContent::handleTap()
{
    m_onChanged(!m_value);
}

void BNSwitchContent::handleDragUpdate(qreal dx)
{
    m_linearCurve = true;
    // A running slide would overwrite m_positionT at its next tick and pull the thumb from under
    // the pointer.
    m_positionAnimation->stop();
    // Three pixels move the thumb by 3 / 12 = 0.25. In a right-to-left layout "on" lies at the
    // left, so the sign turns.
    const qreal delta = (isRightToLeft() ? -dx : dx) / kDragTravel;
    m_positionT = std::clamp(m_positionT + delta, 0.0, 1.0);
    update();
}

void BNSwitchContent::handleDragEnd()
{
    // Set before the callback, so that a setValue made inside it slides linearly from where the
    // drag ended and clears the flag.
    m_needsPositionAnimation = true;
    // The half itself counts as on: a switch that is off and dragged 6 pixels reaches 0.5 and asks
    // for true.
    if ((position() >= 0.5) != m_value) {
        // The owner may delete the switch from its callback; no member may be touched after that.
        const QPointer<BNSwitchContent> alive(this);
        m_onChanged(!m_value);
        if (!alive)
            return;
    }
    handleTapCancel();
    // The owner kept its value (or set it later): the thumb slides back linearly.
    if (m_needsPositionAnimation)
        resumePositionAnimation(true);
}

void BNSwitchContent::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressX = m_lastX = event->position().x();
    handleTapDown();
}

void BNSwitchContent::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const qreal x = event->position().x();
    // Measured from the press and not from the last move, so slow movement adds up to a drag as
    // well.
    if (!m_dragging && std::abs(x - m_pressX) >= switch_detail::kDragSlop) {
        m_dragging = true;
        handleTapDown(); // the drag starts as a press does
    }
    if (m_dragging)
        handleDragUpdate(x - m_lastX);
    // Kept up to date before the drag starts too: pressed at 10 and moved to 11, then 13, the
    // first drag step is 2 and not 3.
    m_lastX = x;
}

void BNSwitchContent::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        handleDragEnd();
    } else if (rect().contains(event->position().toPoint())) {
        handleTapUp();
        // Comes last because the callback may delete the switch. A release outside the box only
        // undoes the stretch.
        handleTap();
    } else {
        handleTapCancel();
    }
}

void BNSwitchContent::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Select:
        handleTap();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void BNSwitchContent::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    m_focused = true;
    update();
}

void BNSwitchContent::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_focused = false;
    update();
}

void BNSwitchContent::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The stored position does not depend on the direction; only thumbRect mirrors it, so a
    // repaint is enough.
    if (event->type() == QEvent::LayoutDirectionChange)
        update();
}

QColor BNSwitchContent::trackColorAt(qreal t) const
{
    return switch_detail::lerpColor(m_trackColor, m_activeColor, t);
}

QColor BNSwitchContent::focusColor() const
{
    // Only the hue follows the active colour; saturation, lightness and opacity are fixed.
    const QColor hsl = m_activeColor.toHsl();
    return QColor::fromHslF(hsl.hslHueF(), 0.835f, 0.69f, 0.8f);
}

QRectF BNSwitchContent::trackRect() const
{
    return QRectF((kBoxSize.width() - kTrackSize.width()) / 2, (kBoxSize.height() - kTrackSize.height()) / 2,
                  kTrackSize.width(), kTrackSize.height());
}

QRectF BNSwitchContent::thumbRect() const
{
    using switch_detail::lerp;
    const qreal t = position();
    const qreal v = isRightToLeft() ? 1 - t : t;
    const qreal r = reaction();
    const qreal left = trackRect().left();
    const qreal centre = kBoxSize.height() / 2.0;
    // With the track starting at 4, the resting thumb spans 6 to 24 when off and 18 to 36 when on.
    // A full press stretches it by 7 towards the middle, to 6..31 or 11..36, while its outer edge
    // stays 2 from the track's end.
    const qreal thumbLeft = lerp(left - 3, left + 9 - 7 * r, v) + 5;
    const qreal thumbRight = lerp(left + 25 + 7 * r, left + 37, v) - 5;
    return QRectF(QPointF(thumbLeft, centre - 9), QPointF(thumbRight, centre + 9));
}

void BNSwitchContent::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal radius = track.height() / 2;
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, radius, radius);
    painter.fillPath(trackPath, trackColorAt(position()));

    if (m_focused) {
        // The pen is centred 1.75 outside the track and 3.5 wide, so the ring begins at the
        // track's edge and stays just inside the 42 pixel box.
        const QRectF ring = track.adjusted(-kFocusRingOutset, -kFocusRingOutset, kFocusRingOutset, kFocusRingOutset);
        QPainterPath ringPath;
        ringPath.addRoundedRect(ring, radius + kFocusRingOutset, radius + kFocusRingOutset);
        painter.strokePath(ringPath, QPen(focusColor(), kFocusRingWidth));
    }

    painter.save();
    // Keeps the thumb's shadow within the track. The ring lies outside this path and so has to be
    // drawn before.
    painter.setClipPath(trackPath);
    const QRectF thumb = thumbRect();
    switch_detail::paintPillShadow(painter, thumb, 0x26000000, 3, 8);
    switch_detail::paintPillShadow(painter, thumb, 0x0F000000, 3, 1);
    QPainterPath thumbPath;
    thumbPath.addRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);
    painter.fillPath(thumbPath, Qt::white);
    painter.restore();
}

// Wraps the callback, so that the base class gets one it can call even when the owner gave none.
BNSwitch::BNSwitch(bool value, Callback onChanged, QWidget *parent)
    : BNSwitchContent(
          value,
          [onChanged = std::move(onChanged)](bool next) {
              if (onChanged)
                  onChanged(next);
          },
          QColor::fromRgba(kActiveColor), QColor::fromRgba(kTrackColor), parent)
{
}
