/*
 * Paints a small fixed-size button, a centred icon over a rounded state fill, and runs the owner's
 * callback when it is pressed. Enter, leave, press, release and enabled-state events set two
 * flags, and currentFill turns these, with the focus, into the fill at each repaint. A left press
 * arms the button and a release inside it fires; Space, Return and Enter fire directly. The
 * tooltip object exists while the button is enabled and has a text, so syncTooltip has to run
 * after a change of either.
 */
#include "vevuzevido/views/widgets/fluent_tab_strip_button.h"

#include "vevuzevido/views/widgets/fluent_tab.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "vevuzevido/views/widgets/kit_painted_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

QPixmap FluentTabStripButton::glyph(Glyph glyph, int size)
{
    return KitPaintedWidget::pixmap(QSize(size, size), [glyph, size](QPainter &painter) {
        const QColor colour = QColor::fromRgba(FluentTabColors::kTextPrimary);
        // Held as qreal so that the divisions below keep their fractions. The pen never gets
        // thinner than 1: size 8 gives 0.67 and is raised to 1, while size 24 gives 2.
        const qreal s = size;
        // Thin round-capped strokes, like the kit's other icons.
        painter.setPen(QPen(colour, std::max(1.0, s / 12), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        switch (glyph) {
        case Glyph::Plus:
            painter.drawLine(QPointF(s / 2, 1), QPointF(s / 2, s - 1));
            painter.drawLine(QPointF(1, s / 2), QPointF(s - 1, s / 2));
            break;
        case Glyph::Close:
            painter.drawLine(QPointF(1.5, 1.5), QPointF(s - 1.5, s - 1.5));
            painter.drawLine(QPointF(s - 1.5, 1.5), QPointF(1.5, s - 1.5));
            break;
        case Glyph::CaretLeft:
        case Glyph::CaretRight: {
            const bool left = glyph == Glyph::CaretLeft;
            // The tip lies on the side the caret points to. At size 8 the left caret runs from
            // (5.6, 0.5) through (2.4, 4) to (5.6, 7.5).
            const qreal tip = left ? s * 0.3 : s * 0.7, tail = left ? s * 0.7 : s * 0.3;
            painter.drawPolyline(QPolygonF({QPointF(tail, 0.5), QPointF(tip, s / 2), QPointF(tail, s - 0.5)}));
            break;
        }
        }
    });
}

FluentTabStripButton::FluentTabStripButton(QPixmap icon, std::function<QString()> tooltip,
                                           std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), icon_(std::move(icon)), tooltipText_(std::move(tooltip)), onPressed_(std::move(onPressed))
{
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    syncTooltip();
}

void FluentTabStripButton::setIcon(QPixmap icon)
{
    icon_ = std::move(icon);
    update();
}

// The order of the tests is the priority: disabled beats pressed, and pressed beats hover.
// Keyboard focus shares the hover fill.
QColor FluentTabStripButton::currentFill() const
{
    if (!isEnabled())
        return Qt::transparent;
    if (pressed_)
        return QColor::fromRgba(FluentTabColors::kSubtlePressed);
    if (hovered_ || hasFocus())
        return QColor::fromRgba(FluentTabColors::kSubtleHover);
    return Qt::transparent;
}

// Creates or deletes the tooltip to match the present state. One that already exists keeps the
// text it was attached with, and deleting it clears the QPointer, so a later call can attach a new
// one.
void FluentTabStripButton::syncTooltip()
{
    const QString text = tooltipText();
    const bool wanted = isEnabled() && !text.isEmpty();
    if (wanted && !tooltip_)
        tooltip_ = FluentTooltip::attach(this, text);
    else if (!wanted && tooltip_)
        delete tooltip_.data();
}

void FluentTabStripButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange) {
        // Both flags are dropped, so a button enabled again starts at rest until the next enter or
        // press.
        if (!isEnabled())
            hovered_ = pressed_ = false;
        syncTooltip();
        update();
    } else if (event->type() == QEvent::LanguageChange && tooltip_) {
        // The text was fixed when the tooltip was attached, so a new language needs a new tooltip.
        delete tooltip_.data();
        syncTooltip();
    }
    QWidget::changeEvent(event);
}

void FluentTabStripButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = currentFill();
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
    }
    if (icon_.isNull())
        return;
    // The ratio of the two alphas dims an icon drawn in the primary text colour to exactly the
    // disabled text's alpha.
    if (!isEnabled())
        painter.setOpacity(qreal(qAlpha(FluentTabColors::kTextDisabled)) / qAlpha(FluentTabColors::kTextPrimary));
    // The target uses logical units and the source rectangle device pixels, which keeps
    // high-density icons sharp. A 12 by 12 icon lands at (10, 6).
    const QSizeF size = icon_.deviceIndependentSize();
    const QPointF at((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(QRectF(at, size), icon_, QRectF(icon_.rect()));
}

void FluentTabStripButton::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void FluentTabStripButton::leaveEvent(QEvent *event)
{
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void FluentTabStripButton::mousePressEvent(QMouseEvent *event)
{
    // Other buttons reach the widget below (a middle click on a tab's close button closes the tab there).
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
    update();
}

void FluentTabStripButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // pressed_ is cleared before the callback, because no member may be touched once the callback
    // has run. A release outside the button disarms it without firing.
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint()) && onPressed_) {
        const auto action = onPressed_; // the owner may rebuild the strip and delete this button
        action();
    }
}

void FluentTabStripButton::keyPressEvent(QKeyEvent *event)
{
    // Without a callback these keys go on to the base class like the others.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        onPressed_) {
        const auto action = onPressed_;
        action();
        return;
    }
    QWidget::keyPressEvent(event);
}
