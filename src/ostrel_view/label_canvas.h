// The node library's canvas view: the canvas view over a label controller, which the nodes painted on
// it find through their build context. The view disposes the controller when it goes; whoever made the
// controller still frees it.
#pragma once

#include "canvas_view/infinite_canvas.h"
#include "ostrel/label_canvas_controller.h"

class LabelCanvas : public InfiniteCanvas {
    Q_OBJECT
public:
    LabelCanvas(LabelCanvasController *controller, BackgroundBuilder backgroundBuilder,
                std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration,
                ScaleRulerPainter::LabelBuilder rulerLabelBuilder, QWidget *parent = nullptr);
    ~LabelCanvas() override;

    LabelCanvasController *labelController() const { return labelController_; }

private:
    QPointer<LabelCanvasController> labelController_;
};
