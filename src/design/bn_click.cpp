/*
 * Wraps a child in an area that takes the mouse for it, paints a decoration and hover colour
 * behind it, and turns a press and release into a tap. Each tap emits the signal first and then
 * goes to the debounce delegate, which decides whether the callback runs.
 */
#include "design/bn_click.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

BNClick::BNClick(QWidget *child, std::function<void()> onTap, BNClickOptions options, QWidget *parent)
    : QWidget(parent), m_child(child), m_options(std::move(options)), m_delegate(std::move(onTap))
{
    setAttribute(Qt::WA_Hover);
    // The area is always enabled, even without a callback.
    setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (m_child) {
        m_child->setParent(this);
        // Without this the child would receive the presses itself and the area might never see
        // them.
        m_child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_child);
    }
}

void BNClick::setDecoration(std::optional<BNBoxDecoration> decoration)
{
    m_options.decoration = std::move(decoration);
    update();
}

void BNClick::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_options.decoration)
        m_options.decoration->paint(painter, rect());
    if (m_hovered) {
        QPainterPath shape;
        shape.addRoundedRect(rect(), m_options.borderRadius, m_options.borderRadius);
        painter.fillPath(shape, m_options.hoverColor.value_or(QColor::fromRgba(kThemeHoverColor)));
    }
}

void BNClick::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void BNClick::leaveEvent(QEvent *event)
{
    // Forgetting the press here means a release that follows a leave does not count as a tap.
    m_hovered = false;
    m_pressed = false;
    update();
    QWidget::leaveEvent(event);
}

void BNClick::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
}

void BNClick::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (rect().contains(event->position().toPoint())) {
        // The signal is not debounced: two taps 400 ms apart emit it twice but run the callback at
        // most once.
        emit tapped();
        m_delegate.tap();
    }
}
