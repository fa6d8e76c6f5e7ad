/*
 * Draws and drives a two- or three-state check box whose value belongs to its owner. A click or
 * key press only reports the next value through the callback; the look changes once the owner
 * answers with setValue, which keeps the old and new values and runs one animation from 0 to 1.
 * Each tick stores its position and repaints, and paintEvent turns that position and the two
 * values into a box and a mark. Being disabled rests on the callback alone and is settled at
 * construction, together with the colours, cursor and focus policy.
 */
#include "design/bn_checkbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace checkbox_detail {
constexpr QRgb kDisabledFill = 0xFFF5F5F5;
constexpr QRgb kCheckedFill = 0xFF3370FF;
constexpr QRgb kDisabledCheck = 0xFFB7B7B7;
constexpr QRgb kBorder = 0xFFBBBBBB;
constexpr qreal kCornerRadius = 1; // the standard check box's rounded square
constexpr qreal kMarkStroke = 2;

// Blends each channel on its own, alpha included. Clamping t first means a position outside 0 to 1
// gives one of the end colours.
QColor lerp(const QColor &a, const QColor &b, qreal t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t),
                            float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QPointF along(QPointF from, QPointF to, qreal t)
{
    return from + (to - from) * t;
}
} // namespace checkbox_detail

BNCheckbox *BNCheckbox::general(Callback onChanged, Value value, bool disabled, std::optional<QSize> toggleableSize,
                                bool tristate, QWidget *parent)
{
    // Dropping the callback is what disables the box, as isDisabledBox looks at nothing else. It
    // has to happen before the constructor runs, because the colours are picked there.
    if (disabled)
        onChanged = nullptr;
    return new BNCheckbox(value, std::move(onChanged), tristate, toggleableSize, parent);
}

BNCheckbox::BNCheckbox(Value value, Callback onChanged, bool tristate, std::optional<QSize> toggleableSize,
                       QWidget *parent)
    : QWidget(parent), m_value(value), m_previous(value), m_onChanged(std::move(onChanged)), m_tristate(tristate),
      m_toggleableSize(toggleableSize)
{
    using namespace checkbox_detail;
    const bool disabled = isDisabledBox();
    m_colors.uncheckedFill = disabled ? QColor::fromRgba(kDisabledFill) : QColor(Qt::white);
    // A disabled box has the same fill checked or not, so only the mark and the missing border
    // tell the states apart.
    m_colors.checkedFill = QColor::fromRgba(disabled ? kDisabledFill : kCheckedFill);
    m_colors.check = disabled ? QColor::fromRgba(kDisabledCheck) : QColor(Qt::white);
    m_colors.uncheckedBorder = QColor::fromRgba(kBorder);
    setFixedSize(sizeHint());
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    setFocusPolicy(disabled ? Qt::NoFocus : Qt::StrongFocus);
    // Not started here: m_t begins at 1 and both values are equal, so the first paint shows the
    // settled state.
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kToggleMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &t) {
        m_t = t.toDouble();
        update();
    });
}

QSize BNCheckbox::sizeHint() const
{
    return m_toggleableSize.value_or(QSize(kTapTarget, kTapTarget));
}

// Centres the box in the tap target: in the default 48-pixel target it starts at 48 / 2 - 16 / 2 =
// 16 on both axes.
QPointF BNCheckbox::boxOrigin() const
{
    return QPointF(width() / 2.0 - kEdgeSize / 2, height() / 2.0 - kEdgeSize / 2);
}

// With three states the cycle is unchecked, checked, mixed, unchecked; with two, checked goes
// straight back to unchecked.
BNCheckbox::Value BNCheckbox::nextValue(Value value, bool tristate)
{
    if (!value)
        return false; // mixed becomes unchecked
    if (!*value)
        return true;
    return tristate ? Value() : Value(false);
}

void BNCheckbox::setValue(Value value)
{
    // An owner may pass the same value again without restarting the animation.
    if (value == m_value)
        return;
    // The old value must be saved before it is overwritten, as paintEvent needs both. The stop is
    // needed because start does nothing on an animation that is already running.
    m_previous = m_value;
    m_value = value;
    m_t = 0;
    m_animation->stop();
    m_animation->start();
    update();
}

void BNCheckbox::toggle()
{
    // m_value stays as it is here; without a setValue call from the owner the box keeps its look.
    if (m_onChanged)
        m_onChanged(nextValue(m_value, m_tristate));
}

void BNCheckbox::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the bounds test lets the user cancel by dragging off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        toggle();
}

void BNCheckbox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        toggle();
    else
        QWidget::keyPressEvent(event);
}

// Here s runs from 0, the unchecked look, to 1, the filled look.
void BNCheckbox::paintBoxAt(QPainter &painter, qreal s, QColor borderColor, qreal borderWidth) const
{
    const qreal e = kEdgeSize;
    // The box dips in size halfway: the inset is 0 at s = 0, 1 at s = 0.5 and 0 again at s = 1, so
    // the side goes 16, 14, 16. The fill is quicker and is complete at s = 0.25.
    const qreal inset = 1 - 2 * std::abs(s - 0.5);
    const QRectF box(boxOrigin() + QPointF(inset, inset), QSizeF(e - 2 * inset, e - 2 * inset));
    const QColor fill = s < 0.25 ? checkbox_detail::lerp(m_colors.uncheckedFill, m_colors.checkedFill, 4 * s)
                                 : m_colors.checkedFill;
    QPainterPath shape;
    shape.addRoundedRect(box, checkbox_detail::kCornerRadius, checkbox_detail::kCornerRadius);
    painter.fillPath(shape, fill);
    if (borderWidth > 0 && borderColor.alpha() > 0) {
        // The border is drawn inside the box.
        const qreal half = borderWidth / 2;
        // A stroke is centred on its path, so moving the path in by half the pen width keeps the
        // outer edge on the box.
        QPainterPath edge;
        edge.addRoundedRect(box.adjusted(half, half, -half, -half), checkbox_detail::kCornerRadius,
                            checkbox_detail::kCornerRadius);
        painter.strokePath(edge, QPen(borderColor, borderWidth));
    }
}

// Draws the part u of a mark, where 1 is the whole mark. An empty value means the dash, any other
// the tick.
void BNCheckbox::paintMark(QPainter &painter, Value mark, qreal u) const
{
    using checkbox_detail::along;
    if (u <= 0)
        return;
    const qreal e = kEdgeSize;
    const QPointF o = boxOrigin();
    QPainterPath path;
    if (!mark) {
        // The dash grows from its middle both ways: at u = 0.5 it covers x from 5.6 to 10.4 of the
        // 16-pixel box, and at u = 1 from 3.2 to 12.8.
        const QPointF start = o + QPointF(0.2 * e, 0.5 * e);
        const QPointF mid = o + QPointF(0.5 * e, 0.5 * e);
        const QPointF end = o + QPointF(0.8 * e, 0.5 * e);
        path.moveTo(along(start, mid, 1 - u));
        path.lineTo(along(mid, end, u));
    } else {
        const QPointF start = o + QPointF(0.15 * e, 0.45 * e);
        const QPointF mid = o + QPointF(0.4 * e, 0.7 * e);
        const QPointF end = o + QPointF(0.85 * e, 0.25 * e);
        path.moveTo(start);
        // Each stroke of the tick takes half of u: at u = 0.25 half the short stroke is drawn, at
        // u = 0.75 the short one and half the long one.
        if (u < 0.5) {
            path.lineTo(along(start, mid, 2 * u));
        } else {
            path.lineTo(mid);
            path.lineTo(along(mid, end, 2 * (u - 0.5)));
        }
    }
    painter.strokePath(path, QPen(m_colors.check, checkbox_detail::kMarkStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

void BNCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_t;
    const bool newUnchecked = m_value == Value(false);
    const bool oldUnchecked = m_previous == Value(false);
    // A checked or mixed box has no border of its own.
    const QColor checkedBorder = Qt::transparent;
    if (newUnchecked || oldUnchecked) {
        // Unchecking plays the same drawing backwards. A box that was unchecked from the start has
        // t = 1, hence s = 0, the plain empty box.
        const qreal s = newUnchecked ? 1 - t : t;
        if (s <= 0.5) {
            const QColor border = checkbox_detail::lerp(m_colors.uncheckedBorder, checkedBorder, s);
            paintBoxAt(painter, s, border, m_colors.uncheckedBorderWidth);
        } else {
            paintBoxAt(painter, s, checkedBorder, 0);
            // One of the two values is unchecked here, so if either is mixed, the mark that comes
            // or goes is the dash. It uses the second half of s: s = 0.75 gives u = 0.5.
            const bool dash = !m_previous || !m_value;
            paintMark(painter, dash ? Value() : Value(true), 2 * (s - 0.5));
        }
        return;
    }
    // Between checked and mixed: the old mark shrinks, then the new one grows.
    paintBoxAt(painter, 1, checkedBorder, 0);
    if (t < 0.5)
        paintMark(painter, m_previous, 1 - 2 * t);
    else
        paintMark(painter, m_value, 2 * (t - 0.5));
}
