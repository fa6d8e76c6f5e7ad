/*
 * Covers a window with a barrier widget that hosts a flyout's content and extra keyed layers, and
 * decides which input dismisses them. The constructor shows the barrier, setContent() then sizes
 * and places the content once, and layers may be added on top. Presses, pointer moves and Escape
 * lead to close(), which hides the overlay, schedules its deletion and emits closed. The m_closing
 * flag keeps that signal to a single emission.
 */
#include "fluent_controls/flyout_overlay.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

FlyoutOverlay::FlyoutOverlay(QWidget *window, FlyoutOptions options)
    : QWidget(window), m_options(std::move(options))
{
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(m_options.dismissOnPointerMoveAway);
    setGeometry(window->rect());
    window->installEventFilter(this);
    raise();
    show();
}

FlyoutOverlay::~FlyoutOverlay()
{
    // Reached without close() when the window destroys its children, for example; listeners still
    // get their one closed signal, with an invalid value.
    if (!m_closing) {
        m_closing = true;
        emit closed(QVariant());
    }
}

FlyoutOverlay *FlyoutOverlay::of(const QWidget *widget)
{
    for (QObject *o = const_cast<QWidget *>(widget); o; o = o->parent()) {
        if (auto *overlay = qobject_cast<FlyoutOverlay *>(o))
            return overlay;
    }
    return nullptr;
}

void FlyoutOverlay::setContent(QWidget *content, const QRectF &target)
{
    m_content = content;
    content->setParent(this);
    content->adjustSize();
    // A given position is a global point and replaces the target with an empty rectangle there.
    // The content is measured beforehand because placement needs its size.
    FlyoutPlacementRequest request;
    request.target = m_options.position ? QRectF(QPointF(mapFromGlobal(*m_options.position)), QSizeF(0, 0))
                                        : target;
    request.content = content->size();
    request.root = size();
    request.mode = m_options.placementMode;
    request.additionalOffset = m_options.additionalOffset;
    request.margin = m_options.margin;
    request.forceAvailableSpace = m_options.forceAvailableSpace;
    request.shouldConstrainToRootBounds = m_options.shouldConstrainToRootBounds;
    request.autoModeConfiguration = m_options.autoModeConfiguration;
    const FlyoutPlacementResult placed = FlyoutPlacement::place(request);
    m_resolved = placed.resolved;
    content->setGeometry(placed.box.toAlignedRect());
    content->show();
    content->raise();
    if (m_options.transition)
        m_options.transition(content, m_resolved);
}

QSize FlyoutOverlay::measuredSize() const
{
    return m_content ? m_content->size() : QSize();
}

void FlyoutOverlay::addLayer(const void *key, QWidget *widget)
{
    // Keeps one widget per key: adding under a used key replaces the earlier layer.
    removeLayer(key);
    widget->setParent(this);
    m_layers.insert(key, widget);
    widget->show();
    widget->raise();
}

void FlyoutOverlay::removeLayer(const void *key)
{
    // The entry is removed even if its widget has already been destroyed, in which case the
    // pointer is null.
    const QPointer<QWidget> widget = m_layers.take(key);
    if (widget) {
        widget->hide();
        widget->deleteLater();
    }
}

QWidget *FlyoutOverlay::layer(const void *key) const
{
    return m_layers.value(key);
}

void FlyoutOverlay::close(const QVariant &value)
{
    if (m_closing)
        return;
    // Set before anything else, so a close() called from a slot returns at once.
    m_closing = true;
    if (parentWidget())
        parentWidget()->removeEventFilter(this);
    hide();
    // Deferred because close() is also called from this overlay's own event handlers.
    deleteLater();
    emit closed(value);
}

void FlyoutOverlay::paintEvent(QPaintEvent *)
{
    if (m_options.barrierColor.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_options.barrierColor);
}

// Hidden or destroyed layers do not count, so a press where one used to be lands on the barrier.
bool FlyoutOverlay::onFlyout(const QPoint &pos) const
{
    if (m_content && m_content->geometry().contains(pos))
        return true;
    for (const auto &widget : m_layers) {
        if (widget && widget->isVisible() && widget->geometry().contains(pos))
            return true;
    }
    return false;
}

void FlyoutOverlay::mousePressEvent(QMouseEvent *event)
{
    // The barrier swallows every press that misses the flyout, so nothing below reacts to it.
    event->accept();
    if (!onFlyout(event->position().toPoint()) && m_options.barrierDismissible)
        close();
}

void FlyoutOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (m_options.dismissOnPointerMoveAway && !onFlyout(event->position().toPoint()))
        close();
}

void FlyoutOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_options.dismissWithEsc) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool FlyoutOverlay::eventFilter(QObject *watched, QEvent *event)
{
    // Only the barrier follows the window's size; the content keeps its place.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
