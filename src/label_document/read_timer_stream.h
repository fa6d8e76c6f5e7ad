// Wraps a clock-driven node's drawing: hears its canvas's one-second clock, lets the node take each tick
// and asks for a redraw only when the node says the tick changed what it shows while on screen.
#pragma once

#include "canvas/infinite_canvas_node.h"
#include "ostrel/label_canvas_controller.h"
#include "label_document/focus_detector.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>


class ReadTimerStream : public QObject {
    Q_OBJECT
public:
    // Draws the wrapped content.
    using Builder = std::function<void(QPainter &painter, const QSizeF &size, const NodeBuildContext &context)>;
    // Takes one tick; true when the content must be drawn again.
    using ShouldRebuild = std::function<bool(const NodeBuildContext &context, bool visible, const QVariant &tick)>;
    // Whether the content is still part of the canvas that drew it.
    using Mounted = std::function<bool()>;

    ReadTimerStream(Builder builder, ShouldRebuild shouldRebuild, Mounted mounted = nullptr,
                    QObject *parent = nullptr);

    // Mounted while the node is in the node list of the canvas that last built it.
    static Mounted nodeMounted(const LabelCanvasNode &node);

    // New options keep the subscription.
    void setBuilder(Builder builder) { builder_ = std::move(builder); }
    void setShouldRebuild(ShouldRebuild shouldRebuild) { shouldRebuild_ = std::move(shouldRebuild); }

    // Listens to the clock of the label canvas in the context (once per canvas), reports the content's
    // visibility and draws it.
    void build(QPainter &painter, const QSizeF &size, const NodeBuildContext &context);
    // One tick of the clock.
    void onTick(const QVariant &tick);
    // Stops listening; a later build listens again.
    void dispose();

    LabelCanvasController *clock() const { return clock_; }
    bool listening() const { return bool(subscription_); }
    bool visible() const { return visible_; }
    FocusDetector &focusDetector() { return focusDetector_; }

private:
    void listen(LabelCanvasController *clock);

    Builder builder_;
    ShouldRebuild shouldRebuild_;
    Mounted mounted_;
    FocusDetector focusDetector_;
    QPointer<LabelCanvasController> clock_;
    QMetaObject::Connection subscription_;
    NodeBuildContext context_;
    bool visible_ = true;
};
