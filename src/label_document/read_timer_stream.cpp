#include "label_document/read_timer_stream.h"


ReadTimerStream::ReadTimerStream(Builder builder, ShouldRebuild shouldRebuild, Mounted mounted, QObject *parent)
    : QObject(parent), builder_(std::move(builder)), shouldRebuild_(std::move(shouldRebuild)),
      mounted_(std::move(mounted)), focusDetector_([this] { visible_ = true; }, [this] { visible_ = false; }, this)
{
}

ReadTimerStream::Mounted ReadTimerStream::nodeMounted(const LabelCanvasNode &node)
{
    return [&node] {
        const InfiniteCanvasController *canvas = node.lastContext().controller;
        return canvas && canvas->getNode(node.key).get() == &node;
    };
}

void ReadTimerStream::build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context)
{
    context_ = context;
    // Without a label canvas around it there is no clock, and the content only changes when drawn anew.
    if (context.labelScope && (context.labelScope != clock_ || !subscription_))
        listen(context.labelScope);
    focusDetector_.reportPainted(painter, size);
    if (builder_)
        builder_(painter, size, context);
}

void ReadTimerStream::listen(LabelCanvasController *clock)
{
    dispose();
    clock_ = clock;
    subscription_ = connect(clock, &LabelCanvasController::realTimerTick, this,
                            [this](const QDateTime &now) { onTick(QVariant::fromValue(now)); });
}

void ReadTimerStream::onTick(const QVariant &tick)
{
    if (!subscription_)
        return;
    // Content that left its canvas without being disposed (a replaced node list) stops listening
    // instead of updating and redrawing for nobody.
    if (mounted_ && !mounted_()) {
        dispose();
        return;
    }
    if (shouldRebuild_ && shouldRebuild_(context_, visible_, tick) && context_.markNeedsPaint)
        context_.markNeedsPaint();
}

void ReadTimerStream::dispose()
{
    if (subscription_)
        disconnect(subscription_);
    subscription_ = {};
    clock_ = nullptr;
}
