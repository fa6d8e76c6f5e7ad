#include "canvas/infinite_draw_image.h"

#include "deflate/reused_deflater.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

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

// The bitmap this thread painted last, kept for the next render of its size: a print job renders label
// after label, and a fresh image costs an allocation and the faulting in of every page of it. Only label-sized
// bitmaps are kept, so a thread holds at most one of those.
QImage &keptBitmap()
{
    thread_local QImage kept;
    return kept;
}

constexpr qsizetype kKeptBitmapBytes = 16 * 1024 * 1024;

// A bitmap of this size and format filled with the colour: the kept one when nobody holds it any more, else
// a new one.
QImage bitmapFilled(const QSize &size, QImage::Format format, const QColor &colour)
{
    QImage image = std::exchange(keptBitmap(), QImage());
    if (image.size() != size || image.format() != format || !image.isDetached())
        image = QImage(size, format);
    image.fill(colour);
    return image;
}

void finish(const std::shared_ptr<Render> &render)
{
    render->painter->end();
    render->painter.reset();
    if (render->image.sizeInBytes() <= kKeptBitmapBytes)
        keptBitmap() = render->image;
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
    // A background colour as a rectangle is the image's own fill, every pixel of it (an anti-aliased fill of
    // the scaled rectangle would leave the edge pixels a shade short of opaque): the caller filled it.
    const QRectF label(QPointF(0, 0), labelSize);
    // One point more to the right and bottom, so the last, partly covered pixel row and column fill too.
    const QRectF background(0, 0, labelSize.width() + 1, labelSize.height() + 1);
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

enum class PngColours { grey, rgb, rgba };

bool isThirtyTwoBits(QImage::Format format)
{
    return format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_ARGB32 ||
           format == QImage::Format_RGB32;
}

// The fewest channels that carry every pixel exactly. A label painted in black on white (most are) is
// opaque and grey throughout: one channel then deflates and inflates a third of the bytes of RGB.
PngColours coloursOf(const QImage &image)
{
    const QImage::Format format = image.format();
    if (format == QImage::Format_Grayscale8)
        return PngColours::grey;
    if (!isThirtyTwoBits(format))
        // rare for a label; Qt's conversions keep these exact without a per-format scan
        return image.hasAlphaChannel() ? PngColours::rgba : PngColours::rgb;
    const std::uint32_t opaque = format == QImage::Format_RGB32 ? 0 : 0xff000000U;
    const int width = image.width();
    bool grey = true;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // Whole rows without a branch, so the compiler vectorises them.
        std::uint32_t seeThrough = 0;
        std::uint32_t coloured = 0;
        for (int x = 0; x < width; ++x) {
            seeThrough |= ~row[x] & opaque;
            coloured |= (row[x] ^ (row[x] >> 8)) & 0xffffU;
        }
        if (seeThrough != 0)
            return PngColours::rgba;
        grey = grey && coloured == 0;
    }
    return grey ? PngColours::grey : PngColours::rgb;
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

namespace infinite_draw_image_detail {

QFuture<InfiniteDrawImage::Bitmap> startRender(std::optional<QColor> bgColor, bool bgColorRectangle,
                                               std::optional<QImage> bgImage, bool circular, const QList<NodePtr> &nodes,
                                               int quarterTurns, double ratioX, double ratioY, double cornerRadius,
                                               const QSizeF &labelSize, const QSize &pixels, QImage::Format format)
{
    auto render = std::make_shared<Render>();
    QFuture<InfiniteDrawImage::Bitmap> future = render->promise.future();
    render->promise.start();
    // Painted once onto its background: a label printed on white starts white, not transparent.
    render->image = bitmapFilled(pixels, format, bgColor && bgColorRectangle ? *bgColor : QColor(Qt::transparent));
    render->nodes = nodes;
    render->painter = std::make_unique<QPainter>(&render->image);
    QPainter &painter = *render->painter;
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.scale(ratioX, ratioY);
    paintBackground(painter, bgColor, bgColorRectangle, bgImage, circular, quarterTurns, cornerRadius, labelSize);
    bgImage.reset();
    drawRemaining(render);
    return future;
}

} // namespace infinite_draw_image_detail

QFuture<InfiniteDrawImage::Bitmap> InfiniteDrawImage::toBitmap(std::optional<QColor> bgColor, bool bgColorRectangle,
                                                               std::optional<QImage> bgImage, bool circular,
                                                               const QList<NodePtr> &nodes, int quarterTurns,
                                                               double pixelRatio, double cornerRadius,
                                                               const QSizeF &labelSize)
{
    return infinite_draw_image_detail::startRender(bgColor, bgColorRectangle, std::move(bgImage), circular, nodes,
                                                   quarterTurns, pixelRatio, pixelRatio, cornerRadius, labelSize,
                                                   imageSize(labelSize, pixelRatio), QImage::Format_ARGB32_Premultiplied);
}

QFuture<InfiniteDrawImage::Bitmap> InfiniteDrawImage::toBitmapSized(std::optional<QColor> bgColor,
                                                                    bool bgColorRectangle, bool circular,
                                                                    const QList<NodePtr> &nodes, double ratioX,
                                                                    double ratioY, double cornerRadius,
                                                                    const QSizeF &labelSize, const QSize &pixels,
                                                                    QImage::Format format)
{
    // A grey image holds no transparency: the background rectangle gives it its opaque grey ground.
    const bool greyGround = bgColor && bgColorRectangle && bgColor->alpha() == 255 &&
                            bgColor->red() == bgColor->green() && bgColor->green() == bgColor->blue();
    if (format != QImage::Format_Grayscale8 || !greyGround)
        format = QImage::Format_ARGB32_Premultiplied;
    return infinite_draw_image_detail::startRender(bgColor, bgColorRectangle, std::nullopt, circular, nodes, 0, ratioX,
                                                   ratioY, cornerRadius, labelSize, pixels, format);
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

namespace infinite_draw_image_detail {

// The PNG of a non-null image in the given colours. Written as grey from 32-bit pixels with `notGrey` given,
// each row is checked as it is converted: at the first coloured or see-through one the encoding stops, with
// `notGrey` set and no file.
std::optional<QByteArray> pngOf(const QImage &image, PngColours colours, bool *notGrey)
{
    // 8-bit grey, RGB or RGBA rows, each behind the "Up" filter (labels repeat rows a lot), deflated with
    // run-length matching: a label encodes in a fraction of the time a general-purpose PNG writer takes. The rows
    // go through in small bands straight into the file, so no image-sized buffer is allocated (and
    // page-faulted in) besides the file itself.
    const int width = image.width();
    const int height = image.height();
    const int channels = colours == PngColours::grey ? 1 : colours == PngColours::rgb ? 3 : 4;
    const qsizetype stride = qsizetype(width) * channels;

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bits per channel
    header.append(char(colours == PngColours::grey ? 0 : colours == PngColours::rgb ? 2 : 6));
    header.append(3, char(0)); // deflate, adaptive filtering, no interlace
    appendChunk(png, "IHDR", header);

    thread_local ReusedDeflater deflater(Z_BEST_SPEED, Z_RLE);
    z_stream *started = deflater.start();
    if (!started)
        return std::nullopt;
    z_stream &stream = *started;
    const qsizetype idatStart = png.size();
    png.append(8, char(0)); // length and type, filled in once the data's size is known
    png.resize(png.size() + std::max<qsizetype>(4096, height * (stride + 1) / 16));
    stream.next_out = reinterpret_cast<Bytef *>(png.data() + idatStart + 8);
    stream.avail_out = uInt(png.size() - idatStart - 8);

    constexpr int bandRows = 16;
    QByteArray filtered(bandRows * (stride + 1), Qt::Uninitialized);
    QByteArray previous(stride, char(0)); // "Up" against the row before the first is a plain copy
    QImage greyBand(width, bandRows, QImage::Format_Grayscale8);
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // Qt's own conversion, so the written pixels match QImage's unpremultiplication exactly. Grey
        // pixels are opaque with three equal channels, so blue is the level.
        QImage band;
        if (colours == PngColours::grey && image.format() != QImage::Format_Grayscale8) {
            const std::uint32_t opaque = image.format() == QImage::Format_RGB32 ? 0 : 0xff000000U;
            for (int y = 0; y < rows; ++y) {
                const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(top + y));
                uchar *level = greyBand.scanLine(y);
                // Whole rows without a branch, so the compiler vectorises them.
                std::uint32_t other = 0;
                for (int x = 0; x < width; ++x) {
                    other |= (~in[x] & opaque) | ((in[x] ^ (in[x] >> 8)) & 0xffffU);
                    level[x] = uchar(qBlue(in[x]));
                }
                if (notGrey && other != 0) {
                    *notGrey = true;
                    return std::nullopt;
                }
            }
            band = greyBand;
        } else {
            band = QImage(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format())
                       .convertToFormat(colours == PngColours::grey  ? QImage::Format_Grayscale8
                                        : colours == PngColours::rgb ? QImage::Format_RGB888
                                                                     : QImage::Format_RGBA8888);
        }
        char *out = filtered.data();
        const uchar *above = reinterpret_cast<const uchar *>(previous.constData());
        for (int y = 0; y < rows; ++y) {
            const uchar *row = band.constScanLine(y);
            *out++ = 2; // Up
            for (qsizetype i = 0; i < stride; ++i)
                out[i] = char(row[i] - above[i]);
            out += stride;
            above = row;
        }
        std::memcpy(previous.data(), above, size_t(stride));

        const bool last = top + rows >= height;
        stream.next_in = reinterpret_cast<Bytef *>(filtered.data());
        stream.avail_in = uInt(out - filtered.data());
        for (;;) {
            const int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                break;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return std::nullopt;
            if (stream.avail_out > 0 && stream.avail_in == 0 && !last)
                break;
            const qsizetype written = png.size() - stream.avail_out;
            png.resize(png.size() * 2);
            stream.next_out = reinterpret_cast<Bytef *>(png.data() + written);
            stream.avail_out = uInt(png.size() - written);
        }
    }
    png.truncate(png.size() - stream.avail_out);

    const quint32 dataSize = quint32(png.size() - idatStart - 8);
    for (int i = 0; i < 4; ++i)
        png[idatStart + i] = char(dataSize >> (24 - 8 * i));
    std::memcpy(png.data() + idatStart + 4, "IDAT", 4);
    appendBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef *>(png.constData() + idatStart + 4),
                                       uInt(dataSize + 4))));
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace infinite_draw_image_detail

std::optional<QByteArray> InfiniteDrawImage::encodePng(const QImage &image)
{
    using namespace infinite_draw_image_detail;
    if (image.isNull())
        return std::nullopt;
    // The fewest channels that keep every pixel: a label printed on a filled background is opaque everywhere,
    // so RGB rows carry the same pixels with a quarter less to deflate, and grey rows (most labels are black
    // on white) with three quarters less. A 32-bit image is written as grey at once, its rows checked as they
    // are converted, and looked at whole only when one turns out coloured or see-through.
    if (isThirtyTwoBits(image.format())) {
        bool notGrey = false;
        std::optional<QByteArray> png = pngOf(image, PngColours::grey, &notGrey);
        if (!notGrey)
            return png;
    }
    return pngOf(image, coloursOf(image), nullptr);
}
