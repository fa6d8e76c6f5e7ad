#include "canvas/infinite_draw_image.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>

#include <zlib.h>

#include <cstring>

namespace infinite_draw_image_detail {

// One render in progress: the bitmap, its painter and the nodes still to draw. Each render owns its
// own, so several may run at once.
struct Render {
    QImage image;
    std::unique_ptr<QPainter> painter;
    QList<NodePtr> nodes;
    qsizetype next = 0;
    QStringList failures;
    QPromise<InfiniteDrawImage::Bitmap> promise;
};

void finish(const std::shared_ptr<Render> &render)
{
    render->painter->end();
    render->painter.reset();
    render->promise.addResult(InfiniteDrawImage::Bitmap{render->image, render->failures});
    render->promise.finish();
}

void fail(const std::shared_ptr<Render> &render)
{
    render->painter->end();
    render->painter.reset();
    render->promise.setException(std::current_exception());
    render->promise.finish();
}

void drawNode(const std::shared_ptr<Render> &render, const InfiniteCanvasNode &node, const NodeDrawing &drawing)
{
    InfiniteDrawImage::drawWidget(*render->painter, node, drawing);
    const QString failure = node.prepareError();
    if (!failure.isEmpty())
        render->failures << node.key + QStringLiteral(": ") + failure;
}

// Draws the nodes strictly one after the other; a node still preparing resumes the render on the UI
// thread when it is ready.
void drawRemaining(const std::shared_ptr<Render> &render)
{
    try {
        while (render->next < render->nodes.size()) {
            const NodePtr node = render->nodes[render->next];
            QFuture<NodeDrawing> drawing = node->buildDrawWidget();
            if (!drawing.isFinished()) {
                drawing
                    .then(QCoreApplication::instance(),
                          [render, node](const NodeDrawing &ready) {
                              drawNode(render, *node, ready);
                              ++render->next;
                              drawRemaining(render);
                          })
                    .onFailed(QCoreApplication::instance(), [render] { fail(render); });
                return;
            }
            drawNode(render, *node, drawing.result());
            ++render->next;
        }
    } catch (...) {
        fail(render);
        return;
    }
    finish(render);
}

void paintBackground(QPainter &painter, const std::optional<QColor> &bgColor, bool bgColorRectangle,
                     const std::optional<QImage> &bgImage, bool circular, int quarterTurns, double cornerRadius,
                     const QSizeF &labelSize)
{
    const QRectF label(QPointF(0, 0), labelSize);
    // One point more to the right and bottom, so the last, partly covered pixel row and column fill too.
    const QRectF background(0, 0, labelSize.width() + 1, labelSize.height() + 1);
    if (bgColor && bgColorRectangle)
        painter.fillRect(background, *bgColor);
    if (circular) {
        QPainterPath oval;
        oval.addEllipse(label);
        painter.setClipPath(oval);
    } else if (cornerRadius > 0) {
        QPainterPath rounded;
        rounded.addRoundedRect(label, cornerRadius, cornerRadius);
        painter.setClipPath(rounded);
    }
    if (bgColor && !bgColorRectangle)
        painter.fillRect(background, *bgColor);
    if (bgImage && !bgImage->isNull()) {
        const bool odd = (quarterTurns & 1) != 0;
        const QSizeF turned = odd ? labelSize.transposed() : labelSize;
        painter.save();
        painter.translate(label.center());
        painter.rotate(quarterTurns * 90.0);
        painter.translate(-turned.width() / 2, -turned.height() / 2);
        const QSizeF fitted = QSizeF(bgImage->size()).scaled(turned, Qt::KeepAspectRatio);
        const QRectF target(QPointF((turned.width() - fitted.width()) / 2, (turned.height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, *bgImage);
        painter.restore();
    }
    QPainterPath content;
    if (circular)
        content.addEllipse(label);
    else
        content.addRect(label);
    painter.setClipPath(content, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    const char be[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    bytes.append(be, 4);
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + start), uInt(png.size() - start))));
}

} // namespace infinite_draw_image_detail

QSize InfiniteDrawImage::imageSize(const QSizeF &labelSize, double pixelRatio)
{
    return {int(std::ceil(labelSize.width() * pixelRatio)), int(std::ceil(labelSize.height() * pixelRatio))};
}

void InfiniteDrawImage::drawWidget(QPainter &painter, const InfiniteCanvasNode &node, const NodeDrawing &drawing,
                                   const QPointF &offset)
{
    const QSizeF size = node.realSize();
    const int turns = ((node.quarterTurns.value_or(0) % 4) + 4) % 4;
    const QSizeF content = (turns & 1) ? size.transposed() : size;
    painter.save();
    painter.translate(node.offset() + offset + QPointF(size.width() / 2, size.height() / 2));
    painter.rotate(node.angle);
    painter.rotate(turns * 90.0);
    painter.translate(-content.width() / 2, -content.height() / 2);
    if (drawing)
        drawing(painter, content);
    painter.restore();
}

QFuture<InfiniteDrawImage::Bitmap> InfiniteDrawImage::toBitmap(std::optional<QColor> bgColor, bool bgColorRectangle,
                                                               std::optional<QImage> bgImage, bool circular,
                                                               const QList<NodePtr> &nodes, int quarterTurns,
                                                               double pixelRatio, double cornerRadius,
                                                               const QSizeF &labelSize)
{
    using namespace infinite_draw_image_detail;
    auto render = std::make_shared<Render>();
    QFuture<Bitmap> future = render->promise.future();
    render->promise.start();
    render->image = QImage(imageSize(labelSize, pixelRatio), QImage::Format_ARGB32_Premultiplied);
    render->image.fill(Qt::transparent);
    render->nodes = nodes;
    render->painter = std::make_unique<QPainter>(&render->image);
    QPainter &painter = *render->painter;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.scale(pixelRatio, pixelRatio);
    paintBackground(painter, bgColor, bgColorRectangle, bgImage, circular, quarterTurns, cornerRadius, labelSize);
    bgImage.reset();
    drawRemaining(render);
    return future;
}

QFuture<InfiniteDrawImageResult> InfiniteDrawImage::toImage(std::optional<QColor> bgColor, bool bgColorRectangle,
                                                            std::optional<QImage> bgImage, bool circular,
                                                            const QList<NodePtr> &nodes, int quarterTurns,
                                                            double pixelRatio, double cornerRadius,
                                                            const QSizeF &labelSize)
{
    return toBitmap(bgColor, bgColorRectangle, std::move(bgImage), circular, nodes, quarterTurns, pixelRatio,
                    cornerRadius, labelSize)
        .then([](const Bitmap &bitmap) { return InfiniteDrawImageResult{encodePng(bitmap.image), bitmap.failures}; });
}

std::optional<QByteArray> InfiniteDrawImage::encodePng(const QImage &image)
{
    using namespace infinite_draw_image_detail;
    if (image.isNull())
        return std::nullopt;
    // 8-bit RGBA rows, each behind the "Up" filter (labels repeat rows a lot), deflated with run-length
    // matching: a label encodes in a fraction of the time a general-purpose PNG writer takes.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    const qsizetype stride = qsizetype(width) * 4;
    QByteArray filtered(height * (stride + 1), Qt::Uninitialized);
    char *out = filtered.data();
    for (int y = 0; y < height; ++y) {
        const uchar *row = rgba.constScanLine(y);
        *out++ = 2; // Up
        if (y == 0) {
            std::memcpy(out, row, size_t(stride));
        } else {
            const uchar *above = rgba.constScanLine(y - 1);
            for (qsizetype i = 0; i < stride; ++i)
                out[i] = char(row[i] - above[i]);
        }
        out += stride;
    }
    QByteArray compressed(qsizetype(compressBound(uLong(filtered.size()))), Qt::Uninitialized);
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(filtered.data());
    stream.avail_in = uInt(filtered.size());
    stream.next_out = reinterpret_cast<Bytef *>(compressed.data());
    stream.avail_out = uInt(compressed.size());
    const int status = deflate(&stream, Z_FINISH);
    compressed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bits per channel
    header.append(char(6)); // RGBA
    header.append(3, char(0)); // deflate, adaptive filtering, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", {});
    return png;
}
