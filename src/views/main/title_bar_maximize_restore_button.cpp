#include "views/main/title_bar_maximize_restore_button.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "design/design_clock.h"
#include "views/main/title_bar_buttons.h"

#include <QHBoxLayout>
#include <QWindowStateChangeEvent>

TitleBarMaximizeRestoreButton::TitleBarMaximizeRestoreButton(EventBus &bus, QWidget *parent)
    : QWidget(parent), bus_(bus)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

TitleBarMaximizeRestoreButton::~TitleBarMaximizeRestoreButton()
{
    if (window_)
        window_->removeEventFilter(this);
}

void TitleBarMaximizeRestoreButton::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    listen();
}

// The control may be built before it is placed in its window, so it listens once it is shown.
void TitleBarMaximizeRestoreButton::listen()
{
    if (window_ == window())
        return;
    if (window_)
        window_->removeEventFilter(this);
    window_ = window();
    window_->installEventFilter(this);
}

bool TitleBarMaximizeRestoreButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_) {
        if (event->type() == QEvent::WindowStateChange)
            stateChanged(static_cast<QWindowStateChangeEvent *>(event)->oldState(), window_->windowState());
        else if (event->type() == QEvent::Resize)
            resized();
    }
    return QWidget::eventFilter(watched, event);
}

void TitleBarMaximizeRestoreButton::stateChanged(Qt::WindowStates before, Qt::WindowStates now)
{
    const bool wasFull = before.testFlag(Qt::WindowFullScreen);
    const bool isFull = now.testFlag(Qt::WindowFullScreen);
    if (isFull != wasFull) {
        if (isFull)
            bus_.fire(WindowEnterFullScreenEvent{});
        else
            bus_.fire(WindowLeaveFullScreenEvent{});
        setMaximized(isFull);
        return;
    }
    const bool wasMax = before.testFlag(Qt::WindowMaximized);
    const bool isMax = now.testFlag(Qt::WindowMaximized);
    if (isMax != wasMax) {
        if (isMax)
            bus_.fire(WindowMaximizeEvent{});
        else
            bus_.fire(WindowUnmaximizeEvent{});
        setMaximized(isMax);
    }
}

void TitleBarMaximizeRestoreButton::resized()
{
    const quint64 generation = ++resizeGeneration_;
    DesignClock::current().singleShot(kResizeQuietMs, this, [this, generation] {
        if (generation == resizeGeneration_)
            bus_.fire(WindowResizedEvent{});
    });
}

void TitleBarMaximizeRestoreButton::setMaximized(bool maximized)
{
    if (maximized_ == maximized)
        return;
    maximized_ = maximized;
    rebuild();
}

void TitleBarMaximizeRestoreButton::rebuild()
{
    delete button_;
    if (maximized_)
        button_ = new TitleBarRestoreButton(this);
    else
        button_ = new TitleBarMaximizeButton(this);
    layout()->addWidget(button_);
}
