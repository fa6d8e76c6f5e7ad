/*
 * Shows a text obtained from a callback in a disabled one-line field. Both configure and the
 * controller's timer tick lead to refresh, the tick only while the date type is `changes`, and
 * then through the event queue.
 */
#include "vevuzevido/views/edit_views/edit_current_time.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/edit_text_filed.h"

#include <QVBoxLayout>

EditCurrentTime::EditCurrentTime(QWidget *parent) : QWidget(parent), field_(new EditTextFiled(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
}

EditCurrentTime::~EditCurrentTime()
{
    if (subscription_)
        disconnect(subscription_);
}

void EditCurrentTime::configure(MivoraController *controller, std::function<QString()> text, DateType dateType)
{
    // The same controller keeps its connection, so repeated builds do not stack up subscriptions;
    // another one, or null, drops the old connection first.
    if (controller != controller_) {
        if (subscription_)
            disconnect(subscription_);
        subscription_ = {};
        controller_ = controller;
        // The nodes hear the same tick first; the text is read afterwards, in a refresh of its own.
        if (controller)
            subscription_ = connect(controller, &LabelCanvasController::realTimerTick, this, [this] {
                // dateType_ is read at each tick, so changing the type needs no new connection.
                // Ticks arriving while a refresh is waiting are merged into it.
                if (dateType_ != DateType::changes || refreshQueued_)
                    return;
                refreshQueued_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        refreshQueued_ = false;
                        ++tickRefreshes_;
                        refresh();
                    },
                    Qt::QueuedConnection);
            });
    }
    text_ = std::move(text);
    dateType_ = dateType;
    refresh();
}

void EditCurrentTime::refresh()
{
    EditTextFiledArgs args;
    args.text = text_ ? text_() : QString();
    args.maxLines = 1;
    args.enabled = false;
    args.hint = QString();
    field_->configure(args);
}
