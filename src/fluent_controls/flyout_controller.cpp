/*
 * Ties the life of one overlay to a future. showFlyout() creates the overlay before calling the
 * builder, so the content can hold on to it and close it with a value. The overlay's closed signal
 * then clears m_overlay and finishes the future.
 */
#include "fluent_controls/flyout_controller.h"

#include <QPromise>

FlyoutController::FlyoutController(QObject *parent) : QObject(parent) {}

FlyoutController::~FlyoutController()
{
    // The flyout lives in the window, not in its target, so it must not outlive the controller.
    close();
}

QFuture<QVariant> FlyoutController::showFlyout(QWidget *target, const ContentBuilder &builder,
                                               FlyoutOptions options)
{
    // closed is emitted synchronously, so the previous future finishes before the new flyout
    // exists.
    close();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QFuture<QVariant> future = promise->future();

    QWidget *window = target->window();
    auto *overlay = new FlyoutOverlay(window, std::move(options));
    m_overlay = overlay;
    connect(overlay, &FlyoutOverlay::closed, this, [this, overlay, promise](const QVariant &value) {
        if (m_overlay == overlay)
            m_overlay = nullptr;
        promise->addResult(value);
        promise->finish();
        emit openChanged();
    });
    emit openChanged();

    QWidget *content = builder(overlay);
    // Mapped to window coordinates, which match the overlay's because it covers the window from
    // its origin.
    const QRect targetRect(target->mapTo(window, QPoint(0, 0)), target->size());
    overlay->setContent(content, targetRect);
    overlay->setFocus(Qt::PopupFocusReason);
    return future;
}

void FlyoutController::close(const QVariant &value)
{
    if (m_overlay)
        m_overlay->close(value);
}
