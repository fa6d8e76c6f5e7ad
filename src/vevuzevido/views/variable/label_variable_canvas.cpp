#include "vevuzevido/views/variable/label_variable_canvas.h"

#include "canvas/canvor_utils.h"
#include "canvas_view/infinite_canvas.h"
#include "canvas/node_renderer.h"
#include "ostrel_view/label_canvas_frame_builders.h"
#include "vevuzevido/state/mivora_controller.h"

#include <QPainter>

LabelVariableCanvas::LabelVariableCanvas(MivoraController *controller, double backgroundRadius, QMarginsF padding,
                                         QWidget *parent)
    : QWidget(parent), controller_(controller), backgroundRadius_(backgroundRadius), padding_(padding)
{
    if (controller_) {
        // Values, nodes and label settings show as soon as the controller reports them.
        connect(controller_, &InfiniteCanvasController::changed, this, qOverload<>(&QWidget::update));
    }
}

LabelVariableCanvas::~LabelVariableCanvas() = default;

QTransform LabelVariableCanvas::canvasAlign(const QSizeF &viewSize, const QSizeF &labelSize, const QMarginsF &padding)
{
    const QSizeF available(viewSize.width() - padding.left() - padding.right(),
                           viewSize.height() - padding.top() - padding.bottom());
    if (labelSize.isEmpty() || available.isEmpty())
        return {};
    const QSizeF fitted = CanvorUtils::sizeZoom(labelSize, available);
    QTransform transform;
    transform.translate((available.width() - fitted.width()) / 2 + padding.left(),
                        (available.height() - fitted.height()) / 2 + padding.top());
    const double scale = fitted.width() / labelSize.width();
    transform.scale(scale, scale);
    return transform;
}

void LabelVariableCanvas::alignIfNeeded()
{
    if (!controller_)
        return;
    const QSizeF view = size();
    const QSizeF label = controller_->canvasSize;
    if (view == alignedViewSize_ && label == alignedLabelSize_)
        return;
    transform_ = canvasAlign(view, label, padding_);
    alignedViewSize_ = view;
    alignedLabelSize_ = label;
}

void LabelVariableCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    alignIfNeeded();
}

void LabelVariableCanvas::paintEvent(QPaintEvent *)
{
    if (!controller_)
        return;
    alignIfNeeded();
    MivoraController &c = *controller_;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.setTransform(transform_);

    // The radius is divided by this view's scale, so it is backgroundRadius on screen.
    const double viewScale = transform_.m11();
    const double radius = backgroundRadius_;
    InfiniteCanvas::paintLabelPaper(painter, c, [viewScale, radius](QPainter &p, const QRectF &box,
                                                                    InfiniteCanvasController &controller) {
        const auto *label = qobject_cast<LabelCanvasController *>(&controller);
        LabelCanvasFrameBuilders::paintBackground(p, box, viewScale, label ? label->backgroundColor : std::nullopt,
                                                  QImage(), radius);
    });

    const NodeBuildContext context{&c, &c, [this] { update(); }};
    const QList<NodePtr> nodes = c.nodes;
    for (const NodePtr &node : nodes)
        NodeRenderer(*node, c, LabelCanvasFrameBuilders::nodeDecoration()).paintContent(painter, context);
}
