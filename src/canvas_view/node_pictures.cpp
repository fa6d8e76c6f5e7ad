#include "canvas_view/node_pictures.h"

#include "canvas/node_renderer.h"

#include <QPainter>

#include <cmath>

namespace node_pictures_detail {

// Sub-pixel placement and scale are compared this closely: the same view gives the same numbers.
constexpr double kTolerance = 1e-6;

bool sameLinear(const QTransform &a, const QTransform &b)
{
    return std::abs(a.m11() - b.m11()) < kTolerance && std::abs(a.m12() - b.m12()) < kTolerance &&
           std::abs(a.m21() - b.m21()) < kTolerance && std::abs(a.m22() - b.m22()) < kTolerance;
}

QTransform linearOf(const QTransform &t)
{
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
}

bool whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-3;
}

// Whether anything was drawn on the picture's outermost pixels: the content may go on beyond them.
bool touchesEdge(const QImage &image)
{
    const int w = image.width();
    const int h = image.height();
    const auto *first = reinterpret_cast<const QRgb *>(image.constScanLine(0));
    const auto *last = reinterpret_cast<const QRgb *>(image.constScanLine(h - 1));
    for (int x = 0; x < w; ++x) {
        if (qAlpha(first[x]) || qAlpha(last[x]))
            return true;
    }
    for (int y = 1; y < h - 1; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (qAlpha(line[0]) || qAlpha(line[w - 1]))
            return true;
    }
    return false;
}

} // namespace node_pictures_detail

using namespace node_pictures_detail;

NodePictures::Entry &NodePictures::entryOf(const NodePtr &node)
{
    Entry &entry = entries_[node.get()];
    // A new node, or another node at the address of one gone.
    if (entry.node.owner_before(node) || node.owner_before(entry.node) || entry.node.expired()) {
        setPicture(entry, QImage());
        entry = Entry();
        entry.node = node;
    }
    return entry;
}

void NodePictures::setPicture(Entry &entry, QImage picture)
{
    bytes_ += picture.sizeInBytes() - entry.picture.sizeInBytes();
    entry.picture = std::move(picture);
}

void NodePictures::clear()
{
    entries_.clear();
    bytes_ = 0;
}

const NodePictures::Placement &NodePictures::place(const NodePtr &node)
{
    Entry &entry = entryOf(node);
    entry.kept = true;
    if (entry.placed != generation_) {
        entry.placed = generation_;
        const bool beyond = entry.placement.beyondBox;
        entry.placement.toCanvas = NodeRenderer::contentToCanvas(*node);
        entry.placement.content = NodeRenderer::contentSizeOf(*node);
        entry.placement.bounds = entry.placement.toCanvas.mapRect(QRectF(QPointF(0, 0), entry.placement.content));
        entry.placement.beyondBox = beyond;
    }
    return entry.placement;
}

const NodeBuildContext &NodePictures::context(const NodePtr &node, const ContextMaker &maker)
{
    Entry &entry = entryOf(node);
    if (!entry.context)
        entry.context = maker(node.get());
    return *entry.context;
}

void NodePictures::forgetPicture(Entry &entry)
{
    setPicture(entry, QImage());
    entry.look.reset();
    entry.pendingLinear.reset();
    entry.placement.beyondBox = false;
}

void NodePictures::invalidate(const InfiniteCanvasNode *node)
{
    const auto it = entries_.find(node);
    if (it != entries_.end())
        forgetPicture(*it);
}

void NodePictures::workedOn(const NodePtr &node)
{
    Entry &entry = entryOf(node);
    if (entry.look || !entry.picture.isNull())
        forgetPicture(entry);
}

void NodePictures::sweep()
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->kept || it->node.expired()) {
            setPicture(*it, QImage());
            it = entries_.erase(it);
            continue;
        }
        it->kept = false;
        ++it;
    }
}

void NodePictures::paint(QPainter &painter, const NodePtr &node, InfiniteCanvasController &controller,
                         const std::shared_ptr<NodeDesktopDragDecoration> &decoration, const ContextMaker &maker)
{
    place(node);
    Entry &entry = entryOf(node);
    // Whatever changes the node's look is told through its change count (the canvas counts the edits it
    // applies, the node its own notifications) or shows in its size.
    const Look look{node->revision(), node->notifier.revision(), entry.placement.content};
    if (entry.look != look) {
        forgetPicture(entry);
        entry.look = look;
    }
    const auto direct = [&] {
        NodeRenderer(*node, controller, decoration).paintContent(painter, context(node, maker));
    };
    if (entry.placement.beyondBox) {
        direct();
        return;
    }

    const QTransform full = entry.placement.toCanvas * painter.deviceTransform();
    const QPointF at(full.dx() + entry.origin.x(), full.dy() + entry.origin.y());
    const bool fits = !entry.picture.isNull() && sameLinear(entry.linear, full) && whole(at.x()) && whole(at.y());
    if (!fits) {
        // A picture that only the view made stale waits for the view to settle; a node without one gets one.
        if (!entry.picture.isNull() || (entry.pendingLinear && !sameLinear(*entry.pendingLinear, full))) {
            setPicture(entry, QImage());
            entry.pendingLinear = linearOf(full);
            direct();
            return;
        }
        if (!make(entry, painter, node, controller, decoration, maker, full)) {
            direct();
            return;
        }
    }
    const QPointF corner(full.dx() + entry.origin.x(), full.dy() + entry.origin.y());
    const QTransform world = painter.worldTransform();
    // Copied pixel for pixel: the painter maps device pixels to device pixels.
    painter.setWorldTransform(painter.deviceTransform().inverted() * world);
    painter.drawImage(QPoint(int(std::round(corner.x())), int(std::round(corner.y()))), entry.picture);
    painter.setWorldTransform(world);
}

bool NodePictures::make(Entry &entry, QPainter &painter, const NodePtr &node, InfiniteCanvasController &controller,
                        const std::shared_ptr<NodeDesktopDragDecoration> &decoration, const ContextMaker &maker,
                        const QTransform &full)
{
    setPicture(entry, QImage());
    entry.pendingLinear.reset();
    if (!full.isAffine())
        return false;
    const QRectF box = full.mapRect(QRectF(QPointF(0, 0), entry.placement.content));
    const QRect pixels = box.toAlignedRect().adjusted(-kMarginPixels, -kMarginPixels, kMarginPixels, kMarginPixels);
    const qint64 area = qint64(pixels.width()) * pixels.height();
    if (area > kMaxPicturePixels || bytes_ + 4 * area > kMaxBytes)
        return false;
    QImage picture(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter canvas(&picture);
    canvas.setRenderHints(painter.renderHints());
    canvas.setTransform(painter.deviceTransform() * QTransform::fromTranslate(-pixels.x(), -pixels.y()));
    NodeRenderer(*node, controller, decoration).paintContent(canvas, context(node, maker));
    canvas.end();
    ++made_;
    if (touchesEdge(picture)) {
        entry.placement.beyondBox = true;
        return false;
    }
    setPicture(entry, std::move(picture));
    entry.linear = linearOf(full);
    entry.origin = QPointF(pixels.x() - full.dx(), pixels.y() - full.dy());
    return true;
}
