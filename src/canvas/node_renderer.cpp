#include "canvas/node_renderer.h"

#include "canvas/infinite_canvas_controller.h"
#include "canvas/infinite_canvas_node.h"

#include <QPainter>

NodeRenderer::NodeRenderer(InfiniteCanvasNode &node, InfiniteCanvasController &controller,
                           std::shared_ptr<NodeDesktopDragDecoration> defaultDecoration)
    : node_(node), controller_(controller), decoration_(std::move(defaultDecoration))
{
    updateHandleMetrics(controller);
    const auto own = std::dynamic_pointer_cast<NodeDesktopDragDecoration>(node.buttonDecoration());
    if (own && decoration_)
        decoration_ = own->merge(*decoration_);
    else if (own)
        decoration_ = own;
    else if (!decoration_)
        decoration_ = std::make_shared<NodeDesktopDragDecoration>();
}

void NodeRenderer::updateHandleMetrics(InfiniteCanvasController &controller)
{
    const double zoom = controller.getScale();
    controller.handleSize = kHandlePixels / zoom;
    controller.handleHitRadius = (kHandlePixels / zoom) / 2 + 2 / zoom;
}

bool NodeRenderer::showFrame() const
{
    return controller_.isSelected(node_.key) || controller_.isHovered(node_.key);
}

bool NodeRenderer::showHandles() const
{
    return node_.allowResize && controller_.isSelected(node_.key);
}

std::vector<HandleView> NodeRenderer::handles() const
{
    if (!showHandles())
        return {};
    return decoration_->build(controller_, node_, node_.lock, kFramePaddingPixels / controller_.getScale());
}

QTransform NodeRenderer::boxTransform() const
{
    const QSizeF size = node_.realSize();
    const QPointF centre(size.width() / 2, size.height() / 2);
    QTransform t;
    t.translate(node_.offset().x() + centre.x(), node_.offset().y() + centre.y());
    t.rotate(node_.angle);
    t.translate(-centre.x(), -centre.y());
    return t;
}

QSizeF NodeRenderer::contentSize() const
{
    const QSizeF size = node_.realSize();
    const int turns = node_.quarterTurns.value_or(0);
    return (turns % 2 != 0) ? size.transposed() : size;
}

QTransform NodeRenderer::contentTransform() const
{
    const QSizeF size = node_.realSize();
    const QSizeF content = contentSize();
    QTransform t;
    t.translate(size.width() / 2, size.height() / 2);
    t.rotate(90.0 * (node_.quarterTurns.value_or(0) % 4));
    t.translate(-content.width() / 2, -content.height() / 2);
    return t;
}

QSizeF NodeRenderer::contentSizeOf(const InfiniteCanvasNode &node)
{
    const QSizeF size = node.realSize();
    return (node.quarterTurns.value_or(0) % 2 != 0) ? size.transposed() : size;
}

QTransform NodeRenderer::contentToCanvas(const InfiniteCanvasNode &node)
{
    const QSizeF size = node.realSize();
    const QSizeF content = (node.quarterTurns.value_or(0) % 2 != 0) ? size.transposed() : size;
    QTransform t;
    t.translate(node.offset().x() + size.width() / 2, node.offset().y() + size.height() / 2);
    t.rotate(node.angle);
    t.rotate(90.0 * (node.quarterTurns.value_or(0) % 4));
    t.translate(-content.width() / 2, -content.height() / 2);
    return t;
}

void NodeRenderer::paintContent(QPainter &painter, const NodeBuildContext &context) const
{
    const double zoom = controller_.getScale();
    // Background and content turn with the node's quarter turns; the frame and the handles do not
    // need to, as they cover the same box either way.
    painter.save();
    painter.setTransform(boxTransform(), true);
    painter.setTransform(contentTransform(), true);
    const QSizeF content = contentSize();
    if (const DecorationBackgroundBuilder background = decoration_->builderBackground())
        background(painter, content, controller_, controller_.isSelected(node_.key), kFramePaddingPixels / zoom,
                   kFrameWidthPixels / zoom);
    if (node_.clipBehavior != ClipBehavior::none) {
        // The content is clipped to its own box, wherever the node sits.
        painter.setRenderHint(QPainter::Antialiasing, node_.clipBehavior != ClipBehavior::hardEdge);
        painter.setClipRect(QRectF(QPointF(0, 0), content), Qt::IntersectClip);
    }
    node_.build(painter, content, context);
    painter.restore();
}

void NodeRenderer::paint(QPainter &painter, const NodeBuildContext &context) const
{
    paintContent(painter, context);
    paintFrame(painter);
}

void NodeRenderer::paintFrame(QPainter &painter) const
{
    const bool frame = showFrame();
    const std::vector<HandleView> shown = handles();
    if (!frame && shown.empty())
        return;
    const double zoom = controller_.getScale();
    const double padding = kFramePaddingPixels / zoom;
    const QSizeF size = node_.realSize();
    painter.save();
    painter.setTransform(boxTransform(), true);
    if (frame) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(NodeDesktopDragDecoration::kPrimaryColor), kFrameWidthPixels / zoom));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(-padding, -padding, size.width() + 2 * padding, size.height() + 2 * padding));
        painter.restore();
    }
    for (const HandleView &handle : shown)
        decoration_->paintHandle(painter, handle, zoom);
    painter.restore();
}
