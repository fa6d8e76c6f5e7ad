// Each node's content as last drawn at the current zoom, kept as a picture in device pixels, so that a
// repaint copies pictures instead of drawing every node again. A picture is made again only when its node
// tells of a change (its change count, or its value's, moved on) or its size changes, when it was drawn
// directly meanwhile (selected or under the pointer, where its fields are written without a word), when
// the zoom, the turn or the pixel ratio it is shown at changes, or when the node asks to be painted again
// (its preparation finished).
#pragma once

#include "canvas/infinite_canvas_node.h"

#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class InfiniteCanvasController;
class NodeDesktopDragDecoration;
class QPainter;

class NodePictures {
public:
    // Room around a node's box, in device pixels, that its picture holds for content drawn beyond the box
    // (strokes, glyph overhangs). A node that draws beyond it is drawn directly instead.
    static constexpr int kMarginPixels = 8;
    // Larger pictures (a node close up) are not kept: drawing directly costs no more than copying.
    static constexpr qint64 kMaxPicturePixels = 1024 * 1024;
    // The pictures of one canvas together stay under this; nodes beyond it are drawn directly. A label of
    // two thousand codes close up would otherwise hold more in pictures than the rest of the application.
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // Makes the build context the canvas hands a node.
    using ContextMaker = std::function<NodeBuildContext(const InfiniteCanvasNode *node)>;

    // What the canvas knows of one node between paints.
    struct Placement {
        // From the node's content box (0, 0, content) to canvas points.
        QTransform toCanvas;
        QSizeF content;
        // The node's turned box in canvas points.
        QRectF bounds;
        // Seen to draw beyond its box: it may reach areas its box does not.
        bool beyondBox = false;
    };

    // The node's place in the scene, worked out again after the scene notified a change. The node is
    // kept, with its picture, until the next sweep.
    const Placement &place(const NodePtr &node);
    // The build context of the node, made once.
    const NodeBuildContext &context(const NodePtr &node, const ContextMaker &maker);

    // Draws the node's content (decoration background and content) with the painter in canvas points,
    // from its picture where it has one that still holds.
    void paint(QPainter &painter, const NodePtr &node, InfiniteCanvasController &controller,
               const std::shared_ptr<NodeDesktopDragDecoration> &decoration, const ContextMaker &maker);

    // The scene notified a change: the next paint works out again where each node it reaches lies.
    void sceneChanged() { ++generation_; }
    // The node's picture is made again when it is next drawn.
    void invalidate(const InfiniteCanvasNode *node);
    // The node is drawn directly while it is worked on (selected, under the pointer): what it goes through
    // meanwhile need not be told, so its picture is made again once it is drawn from a picture again.
    void workedOn(const NodePtr &node);
    void clear();
    // Forgets the nodes that were not placed since the last sweep (they left the scene).
    void sweep();

    // Pictures made since the start.
    int made() const { return made_; }
    // The bytes the pictures kept take.
    qint64 bytes() const { return bytes_; }

private:
    // What a picture was made from besides the view.
    struct Look {
        std::uint64_t revision = 0;
        std::uint64_t valueRevision = 0;
        QSizeF content;

        bool operator==(const Look &other) const
        {
            return revision == other.revision && valueRevision == other.valueRevision &&
                   content.width() == other.content.width() && content.height() == other.content.height();
        }
    };

    struct Entry {
        std::weak_ptr<InfiniteCanvasNode> node;
        Placement placement;
        quint64 placed = 0; // the generation the placement is of
        std::optional<NodeBuildContext> context;
        QImage picture;
        // The picture's top-left corner, device pixels from the translation of the node's device matrix.
        QPointF origin;
        QTransform linear;
        std::optional<Look> look;
        // A new zoom seen once (the picture of the old one is dropped): the picture is made when the next
        // paint shows the same zoom, so that the frames of a zoom gesture do not each make every picture.
        std::optional<QTransform> pendingLinear;
        bool kept = false;
    };

    Entry &entryOf(const NodePtr &node);
    void setPicture(Entry &entry, QImage picture);
    void forgetPicture(Entry &entry);
    bool make(Entry &entry, QPainter &painter, const NodePtr &node, InfiniteCanvasController &controller,
              const std::shared_ptr<NodeDesktopDragDecoration> &decoration, const ContextMaker &maker,
              const QTransform &full);

    QHash<const InfiniteCanvasNode *, Entry> entries_;
    quint64 generation_ = 1;
    int made_ = 0;
    qint64 bytes_ = 0;
};
