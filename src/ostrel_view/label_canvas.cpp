/*
 * Ties a label controller to the life of its view: the constructor sets it as the label scope and
 * the destructor disposes it.
 */
#include "ostrel_view/label_canvas.h"

#include "ostrel/label_canvas_controller.h"

LabelCanvas::LabelCanvas(LabelCanvasController *controller, BackgroundBuilder backgroundBuilder,
                         std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration,
                         ScaleRulerPainter::LabelBuilder rulerLabelBuilder, QWidget *parent)
    : InfiniteCanvas(controller, std::move(backgroundBuilder), std::move(nodeDecoration),
                     std::move(rulerLabelBuilder), parent),
      labelController_(controller)
{
    setLabelScope(controller);
}

LabelCanvas::~LabelCanvas()
{
    // The QPointer is null if the controller was destroyed first, and dispose is then skipped.
    if (labelController_)
        labelController_->dispose();
}
