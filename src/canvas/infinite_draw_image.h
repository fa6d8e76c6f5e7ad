// The off-screen rasteriser: a label's nodes, background and outline to a PNG at a pixel ratio.
#pragma once

#include "canvas/infinite_canvas_node.h"

#include <QByteArray>
#include <QColor>
#include <QFuture>
#include <QImage>
#include <QStringList>

#include <optional>
#include <QList>

struct InfiniteDrawImageResult {
    // The complete PNG file; empty when the encoder returned nothing.
    std::optional<QByteArray> pngBytes;
    // One line per node whose preparation failed ("<id>: <reason>"); such a node drew its error label,
    // which printing must not pass off as content.
    QStringList failures;
};

class InfiniteDrawImage {
public:
    // The label painted, before encoding.
    struct Bitmap {
        QImage image;
        QStringList failures;
    };

    // Paints the background (also outside the outline when bgColorRectangle), the background picture
    // turned by quarterTurns, then every node in list order, clipped to the label's outline (an oval
    // when circular, else rounded by cornerRadius when above 0). The image is ceil(width x pixelRatio)
    // by ceil(height x pixelRatio) pixels and transparent wherever nothing was drawn. Completes with the
    // exception of a node that failed to build or paint.
    static QFuture<InfiniteDrawImageResult> toImage(std::optional<QColor> bgColor, bool bgColorRectangle,
                                                    std::optional<QImage> bgImage, bool circular,
                                                    const QList<NodePtr> &nodes, int quarterTurns,
                                                    double pixelRatio, double cornerRadius, const QSizeF &labelSize);
    // The same without encoding.
    static QFuture<Bitmap> toBitmap(std::optional<QColor> bgColor, bool bgColorRectangle, std::optional<QImage> bgImage,
                                    bool circular, const QList<NodePtr> &nodes, int quarterTurns,
                                    double pixelRatio, double cornerRadius, const QSizeF &labelSize);
    // The same drawn onto exactly `pixels`, the label stretched along each axis by its own ratio (pixels a
    // unit across and down): a label drawn straight at a printer's dots. No background picture. `format` is
    // ARGB32_Premultiplied, or Grayscale8 for nodes that paint only in greys (opaque when a background
    // rectangle is given).
    static QFuture<Bitmap> toBitmapSized(std::optional<QColor> bgColor, bool bgColorRectangle, bool circular,
                                         const QList<NodePtr> &nodes, double ratioX, double ratioY,
                                         double cornerRadius, const QSizeF &labelSize, const QSize &pixels,
                                         QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    static std::optional<QByteArray> encodePng(const QImage &image);
    static QSize imageSize(const QSizeF &labelSize, double pixelRatio);

    // Paints one prepared node at its offset plus `offset`, turned by its angle about its centre and its
    // content by its quarter turns, as the canvas shows it.
    static void drawWidget(QPainter &painter, const InfiniteCanvasNode &node, const NodeDrawing &drawing,
                           const QPointF &offset = {});
};
