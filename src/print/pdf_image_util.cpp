#include "print/pdf_image_util.h"

#include "app/utils/app_limit.h"
#include "nubo/grayscale_image.h"
#include "views/image/edit/crop_editor_helper.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <cmath>

namespace {

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool nonWhite(QRgb p)
{
    return qRed(p) < 251 || qGreen(p) < 251 || qBlue(p) < 251;
}

// The automatic split reads grey pages as they were decoded, a quarter of the memory of 32-bit colour.
bool nonWhiteAt(const uchar *line, int x, bool grey)
{
    return grey ? line[x] < 251 : nonWhite(reinterpret_cast<const QRgb *>(line)[x]);
}

// Column or row ranges between the gutters: start, end, start, end, ...; narrow ranges at the ends dropped.
QList<int> aiSplitRanges(const QList<int> &values, int widest, int half)
{
    QList<int> list{values.first()};
    for (qsizetype k = 1; k < values.size(); ++k) {
        const int t = values[k] - values[k - 1];
        if (t > widest - half && t < widest + half && t > 3)
            list << values[k - 1] << values[k];
    }
    list << values.last();
    while (!list.isEmpty() && list[1] - list[0] < half)
        list.remove(0, 2);
    while (!list.isEmpty() && list[list.size() - 1] - list[list.size() - 2] < half)
        list.remove(list.size() - 2, 2);
    return list;
}

int widestGap(const QList<int> &values)
{
    int widest = 0;
    for (qsizetype k = 1; k < values.size(); ++k)
        widest = std::max(widest, values[k] - values[k - 1]);
    return widest;
}

// Widened only when the whole widening stays inside the image.
QRect aiSplitRectFit(const QRect &rect, int dx, int dy, int w, int h)
{
    const int left = rect.x(), top = rect.y(), right = rect.x() + rect.width(), bottom = rect.y() + rect.height();
    if (left - dx > 0 && right + dx < w && top - dy > 0 && bottom + dy < h)
        return QRect(left - dx, top - dy, right - left + 2 * dx, bottom - top + 2 * dy);
    return rect;
}

bool aiSplitNoWhiteRect(const QImage &image, const QRect &rect)
{
    const int x0 = std::clamp(rect.x(), 0, image.width() - 1);
    const int x1 = std::clamp(rect.x() + rect.width(), 0, image.width() - 1);
    const int y0 = std::clamp(rect.y(), 0, image.height() - 1);
    const int y1 = std::clamp(rect.y() + rect.height(), 0, image.height() - 1);
    const bool grey = image.format() == QImage::Format_Grayscale8;
    for (int y = y0; y <= y1; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = x0; x <= x1; ++x)
            if (nonWhiteAt(line, x, grey))
                return true;
    }
    return false;
}

// Qt's PNG quality 80 is zlib's fastest level: each page image is encoded again at every step of the label
// pipeline, where the speed counts far more than a few percent of size.
constexpr int kPngQuality = 80;

// Opaque pictures lose their alpha channel and grey ones keep a single channel: the same pixels in a quarter
// of the bytes, and squeezing the bytes is most of the cost of encoding a page.
QImage compact(const QImage &image)
{
    if (image.isNull() || image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Mono)
        return image;
    const QImage source = argb(image);
    bool opaque = true, grey = true;
    for (int y = 0; y < source.height() && opaque; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb p = line[x];
            opaque = opaque && qAlpha(p) == 255;
            grey = grey && qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
        }
    }
    if (!opaque)
        return image;
    if (!grey)
        return source.convertToFormat(QImage::Format_RGB32);
    QImage out(source.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < source.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        uchar *row = out.scanLine(y);
        for (int x = 0; x < source.width(); ++x)
            row[x] = uchar(qRed(line[x]));
    }
    return out;
}

} // namespace

QByteArray PdfImageUtil::covertImage(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    compact(image).save(&buffer, "PNG", kPngQuality);
    return bytes;
}

std::optional<QImage> PdfImageUtil::uiImageFromData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > kMaxPagePixels)
        return std::nullopt;
    // Qt's default limit (128 MB) stops well below a page the renderer makes: an A2 page at 5 times its
    // points is 50 million pixels, 200 MB in 32-bit colour.
    constexpr qint64 kMegabyte = 1024 * 1024;
    reader.setAllocationLimit(int((kMaxPagePixels * 4 + kMegabyte - 1) / kMegabyte));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

PdfImageUtil::Bytes PdfImageUtil::mirror(const QByteArray &data, bool vertical)
{
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    return covertImage(mirror(*image, vertical));
}

QImage PdfImageUtil::mirror(const QImage &image, bool vertical)
{
    return image.mirrored(!vertical, vertical);
}

PdfImageUtil::Bytes PdfImageUtil::rotate(const QByteArray &data, int degrees)
{
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    return covertImage(rotate(*image, degrees));
}

QImage PdfImageUtil::rotate(const QImage &image, int degrees)
{
    return image.transformed(QTransform().rotate(degrees), Qt::SmoothTransformation);
}

PdfImageUtil::Bytes PdfImageUtil::threshold(const QByteArray &data, double value)
{
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    QImage out = argb(*image);
    const double limit = value / 255;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            const double luminance = (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255;
            const int level = luminance < limit ? 0 : 255;
            line[x] = qRgba(level, level, level, qAlpha(p));
        }
    }
    return covertImage(out);
}

PdfImageUtil::Bytes PdfImageUtil::opacity(const QByteArray &data, double value)
{
    if (value == 255)
        return data;
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    QImage out = argb(*image);
    const double factor = std::clamp(value, 0.0, 255.0) / 255;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]),
                            int(std::lround(qAlpha(line[x]) * factor)));
    }
    return covertImage(out);
}

PdfImageUtil::Bytes PdfImageUtil::atkinson(const QByteArray &data)
{
    const auto result = nubo::GrayscaleImage(nubo::GrayMode::avg, nubo::Atkinson()).processWithBytes(data);
    if (!result)
        return std::nullopt;
    return result->bytes;
}

QImage PdfImageUtil::realContentImage(const QImage &image)
{
    if (image.isNull())
        return image;
    const QImage pixels = argb(image);
    // The colour distance from white, scaled by 512 so every term is a whole number: no pixel needs a real.
    constexpr qint64 limit = 8'989'056; // 512 x 0.3^2 x 3 x 255^2
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    for (int y = 0; y < pixels.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int r = qRed(line[x]);
            const qint64 dr = r - 255, dg = qGreen(line[x]) - 255, db = qBlue(line[x]) - 255;
            const qint64 distance = (1279 + r) * dr * dr + 2048 * dg * dg + (1279 - r) * db * db;
            if (distance <= limit)
                continue;
            if (minX < 0) {
                minX = maxX = x;
                minY = maxY = y;
                continue;
            }
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    const int left = std::max(minX - 10, 0);
    const int top = std::max(minY - 10, 0);
    const int right = std::min(maxX + 10, image.width());
    const int bottom = std::min(maxY + 10, image.height());
    return image.copy(left, top, right - left, bottom - top);
}

PdfImageUtil::Bytes PdfImageUtil::cropWhite(const QByteArray &data)
{
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    return covertImage(realContentImage(*image));
}

QSize PdfImageUtil::imageSize(const QByteArray &data)
{
    const auto image = uiImageFromData(data);
    return image ? image->size() : QSize(0, 0);
}

PdfImageUtil::Bytes PdfImageUtil::textImage(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    QFont font;
    font.setPixelSize(72);
    const QFontMetricsF metrics(font);
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    QImage image(int(std::ceil(2 * w)), int(std::ceil(2 * h)), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(2, 2);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    painter.end();
    return covertImage(image);
}

std::optional<QList<QByteArray>> PdfImageUtil::split(const PdfImageArg &arg)
{
    const auto image = uiImageFromData(arg.data);
    if (!image)
        return std::nullopt;
    const int h = arg.horizontalLines, v = arg.verticalLines;
    if (h == 0 && v == 0)
        return QList<QByteArray>{arg.data};
    const double pieceW = double(image->width()) / (v + 1);
    const double pieceH = double(image->height()) / (h + 1);
    QList<QByteArray> pieces;
    if (h >= 1 && v >= 1) {
        for (int i = 0; i <= v; ++i)
            for (int j = 0; j <= h; ++j)
                pieces.append(covertImage(image->copy(int(std::floor(pieceW * i)), int(std::floor(pieceH * j)),
                                                      int(pieceW), int(pieceH))));
    } else if (v >= 1) {
        for (int i = 0; i <= v; ++i)
            pieces.append(covertImage(image->copy(int(std::floor(pieceW * i)), 0, int(pieceW), image->height())));
    } else {
        for (int j = 0; j <= h; ++j)
            pieces.append(covertImage(image->copy(0, int(std::floor(pieceH * j)), image->width(), int(pieceH))));
    }
    return pieces;
}

QByteArray PdfImageUtil::editorCrop(const PdfImageCropArg &arg)
{
    return CropEditorHelper::cropImageData(arg.cropRect, arg.data, arg.needRotate, arg.needCrop, arg.rotateAngle);
}

PdfImageUtil::Bytes PdfImageUtil::resize(const QByteArray &data, double height, double ratio, double width)
{
    if (ratio == 1)
        return data;
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    const QSize target(int(std::floor(width * ratio)), int(std::floor(height * ratio)));
    if (target.isEmpty())
        return std::nullopt;
    const QImage fitted = image->scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    QImage canvas(target, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2, fitted);
    painter.end();
    return covertImage(canvas);
}

PdfImageUtil::Bytes PdfImageUtil::createPdfMixImage(const PdfImageUtilBean &bean)
{
    if (!bean.markData)
        return bean.pageData;
    auto page = uiImageFromData(bean.pageData);
    const auto mark = uiImageFromData(*bean.markData);
    if (!page || !mark)
        return std::nullopt;
    const QSizeF shown = AppLimit::fitMaxSize(QSizeF(bean.frameWidth, bean.frameHeight), QSizeF(page->size()));
    // A frame with no size places the mark nowhere.
    if (!(shown.width() > 0) || !(shown.height() > 0))
        return std::nullopt;
    const double scale = page->width() / shown.width();
    const int dstX = int(std::floor((bean.markX - bean.frameX - (bean.frameWidth - shown.width()) / 2) * scale));
    const int dstY = int(std::floor((bean.markY - bean.frameY - (bean.frameHeight - shown.height()) / 2) * scale));
    const int dstW = int(std::floor(bean.markWidth * scale));
    const int dstH = int(std::floor(bean.markHeight * scale));
    if (dstW <= 0 || dstH <= 0)
        return std::nullopt;
    QImage canvas = page->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(dstX, dstY, dstW, dstH), *mark);
    painter.end();
    return covertImage(canvas);
}

PdfImageUtil::Bytes PdfImageUtil::print_pdf_dealImageData(HomePdfDetailBean &bean, const HomePdfSettingBean &setting,
                                                         bool needResize)
{
    if (!bean.needPrint)
        return bean.printData;
    QByteArray deal;
    if (!bean.needDeal) {
        deal = bean.dealData;
    } else {
        deal = bean.editData;
        if (setting.paper_ai) {
            if (!bean.cropWhiteData)
                bean.cropWhiteData = cropWhite(deal);
            if (!bean.cropWhiteData)
                return std::nullopt;
            deal = *bean.cropWhiteData;
        }
        if (setting.editWaterData) {
            if (!bean.waterMixData) {
                PdfImageUtilBean mix;
                mix.pageData = deal;
                mix.markData = setting.editWaterData;
                mix.frameX = int(setting.header_x);
                mix.frameY = int(setting.header_y);
                mix.frameWidth = int(setting.header_w);
                mix.frameHeight = int(setting.header_h);
                mix.markX = int(setting.waterMark_x);
                mix.markY = int(setting.waterMark_y);
                mix.markWidth = int(setting.waterMark_width);
                mix.markHeight = int(setting.waterMark_height);
                bean.waterMixData = createPdfMixImage(mix);
            }
            if (!bean.waterMixData)
                return std::nullopt;
            deal = *bean.waterMixData;
        }
        if (setting.printIndex == 0) {
            if (!bean.blackData)
                bean.blackData = threshold(deal, setting.print_blackValue.value);
            if (!bean.blackData)
                return std::nullopt;
            deal = *bean.blackData;
        } else if (setting.printIndex == 1) {
            if (!bean.grayData)
                bean.grayData = QtConcurrent::run([deal] { return atkinson(deal); }).result();
            if (!bean.grayData)
                return std::nullopt;
            deal = *bean.grayData;
        }
        bean.dealData = deal;
        bean.needDeal = false;
    }
    Bytes result = deal;
    if (needResize)
        result = resize(deal, setting.paperHeight, labelPixelsPerMm, setting.paperWidth);
    if (!result)
        return std::nullopt;
    bean.printData = result;
    bean.previewData = *result;
    return result;
}

std::optional<PdfImageUtilSquareArg> PdfImageUtil::aiSplitOffsets(const PdfImageAiSplitArg &arg)
{
    if (!arg.data)
        return std::nullopt;
    const auto decoded = uiImageFromData(*arg.data);
    if (!decoded)
        return std::nullopt;
    const bool grey = decoded->format() == QImage::Format_Grayscale8;
    const QImage image = grey ? *decoded : argb(*decoded);
    const int w = image.width(), h = image.height();
    // Which columns and rows hold content: the sorted distinct values without a list entry per pixel.
    std::vector<char> columns(w, 0), rows(h, 0);
    for (int y = 0; y < h; ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (nonWhiteAt(line, x, grey)) {
                columns[x] = 1;
                rows[y] = 1;
            }
    }
    QList<int> a, b;
    for (int x = 0; x < w; ++x)
        if (columns[x])
            a.append(x);
    for (int y = 0; y < h; ++y)
        if (rows[y])
            b.append(y);
    if (a.isEmpty())
        return std::nullopt;
    const int gx = widestGap(a), gy = widestGap(b);
    const QList<int> xs = aiSplitRanges(a, gx, gx / 2);
    const QList<int> ys = aiSplitRanges(b, gy, gy / 2);
    const int sx = int(std::floor(arg.spaceX * gx)), sy = int(std::floor(arg.spaceY * gy));
    const auto spanned = [](int x0, int x1, int y0, int y1) {
        return QRect(std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0));
    };
    QList<QRect> candidates;
    if (!xs.isEmpty() && !ys.isEmpty()) {
        for (qsizetype j = 0; j + 1 < ys.size(); j += 2)
            for (qsizetype i = 0; i + 1 < xs.size(); i += 2)
                candidates.append(spanned(xs[i], xs[i + 1], ys[j], ys[j + 1]));
    } else if (!xs.isEmpty()) {
        for (qsizetype i = 0; i + 1 < xs.size(); i += 2)
            candidates.append(spanned(xs[i], xs[i + 1], b.first(), b.last()));
    } else if (!ys.isEmpty()) {
        for (qsizetype j = 0; j + 1 < ys.size(); j += 2)
            candidates.append(spanned(a.first(), a.last(), ys[j], ys[j + 1]));
    }
    PdfImageUtilSquareArg result{double(w), double(h), {}, image};
    for (QRect rect : candidates) {
        rect = aiSplitRectFit(rect, 3, 3, w, h);
        if (sx != 0 || sy != 0)
            rect = aiSplitRectFit(rect, sx, sy, w, h);
        if (aiSplitNoWhiteRect(image, rect))
            result.rects.append(rect);
    }
    return result;
}

std::optional<QList<QByteArray>> PdfImageUtil::aiSplit(const PdfImageAiSplitArg &arg)
{
    const auto offsets = aiSplitOffsets(arg);
    if (!offsets)
        return std::nullopt;
    QList<QByteArray> pieces;
    for (const QRect &rect : offsets->rects)
        pieces.append(covertImage(offsets->image.copy(rect)));
    return pieces;
}
