#include "print/pdf_image_util.h"

#include "app/utils/app_limit.h"
#include "nubo/atkinson.h"
#include "nubo/grayscale_image.h"
#include "print/image_cut.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <utility>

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
    auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    return covertImage(threshold(std::move(*image), value));
}

QImage PdfImageUtil::threshold(QImage image, double value)
{
    // In place when the caller hands over the only reference: a page is too big to copy for nothing.
    QImage out = image.format() == QImage::Format_ARGB32 ? std::move(image)
                                                         : std::move(image).convertToFormat(QImage::Format_ARGB32);
    const double limit = value / 255;
    const auto level = [limit](QRgb p) {
        const double luminance = (0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p)) / 255;
        const int grey = luminance < limit ? 0 : 255;
        return qRgba(grey, grey, grey, qAlpha(p));
    };
    // Pages are mostly runs of one colour (white paper, black ink): the last answer is kept.
    QRgb seen = 0xffffffff, seenLevel = level(seen);
    const int width = out.width(), height = out.height();
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb p = line[x];
            if (p != seen) {
                seen = p;
                seenLevel = level(p);
            }
            line[x] = seenLevel;
        }
    }
    return out;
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

std::optional<QImage> PdfImageUtil::atkinson(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    return nubo::Atkinson::dither(nubo::GrayscaleImage::grayscale(image, nubo::GrayMode::avg));
}

QImage PdfImageUtil::realContentImage(const QImage &image)
{
    if (image.isNull())
        return image;
    const QImage pixels = argb(image);
    // The colour distance from white, scaled by 512 so every term is a whole number: no pixel needs a real.
    constexpr qint64 limit = 8'989'056; // 512 x 0.3^2 x 3 x 255^2
    int minX = -1, minY = -1, maxX = -1, maxY = -1;
    const int width = pixels.width(), height = pixels.height();
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // White paper, most of a page, is at distance 0.
            if ((line[x] & 0x00ffffff) == 0x00ffffff)
                continue;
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
    return ImageCut::cropImageData(arg.cropRect, arg.data, arg.needRotate, arg.needCrop, arg.rotateAngle);
}

PdfImageUtil::Bytes PdfImageUtil::resize(const QByteArray &data, double height, double ratio, double width)
{
    if (ratio == 1)
        return data;
    const auto image = uiImageFromData(data);
    if (!image)
        return std::nullopt;
    const auto fitted = resize(*image, height, ratio, width);
    if (!fitted)
        return std::nullopt;
    return covertImage(*fitted);
}

std::optional<QImage> PdfImageUtil::resize(const QImage &image, double height, double ratio, double width)
{
    if (ratio == 1)
        return image;
    const QSize target(int(std::floor(width * ratio)), int(std::floor(height * ratio)));
    if (target.isEmpty() || image.isNull())
        return std::nullopt;
    const QImage fitted = image.scaled(target, Qt::KeepAspectRatio, Qt::FastTransformation);
    QImage canvas(target, QImage::Format_ARGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.drawImage((target.width() - fitted.width()) / 2, (target.height() - fitted.height()) / 2, fitted);
    painter.end();
    return canvas;
}

PdfImageUtil::Bytes PdfImageUtil::createPdfMixImage(const PdfImageUtilBean &bean)
{
    if (!bean.markData)
        return bean.pageData;
    const auto page = uiImageFromData(bean.pageData);
    const auto mark = uiImageFromData(*bean.markData);
    if (!page || !mark)
        return std::nullopt;
    const auto mixed = createPdfMixImage(*page, *mark, bean);
    if (!mixed)
        return std::nullopt;
    return covertImage(*mixed);
}

std::optional<QImage> PdfImageUtil::createPdfMixImage(const QImage &page, const QImage &mark,
                                                      const PdfImageUtilBean &bean)
{
    const QSizeF shown = AppLimit::fitMaxSize(QSizeF(bean.frameWidth, bean.frameHeight), QSizeF(page.size()));
    // A frame with no size places the mark nowhere.
    if (!(shown.width() > 0) || !(shown.height() > 0))
        return std::nullopt;
    const double scale = page.width() / shown.width();
    const int dstX = int(std::floor((bean.markX - bean.frameX - (bean.frameWidth - shown.width()) / 2) * scale));
    const int dstY = int(std::floor((bean.markY - bean.frameY - (bean.frameHeight - shown.height()) / 2) * scale));
    const int dstW = int(std::floor(bean.markWidth * scale));
    const int dstH = int(std::floor(bean.markHeight * scale));
    if (dstW <= 0 || dstH <= 0)
        return std::nullopt;
    QImage canvas = page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(dstX, dstY, dstW, dstH), mark);
    painter.end();
    return canvas;
}

PdfImageUtilBean PdfImageUtil::markPlace(const HomePdfSettingBean &setting)
{
    PdfImageUtilBean place;
    place.frameX = int(setting.header_x);
    place.frameY = int(setting.header_y);
    place.frameWidth = int(setting.header_w);
    place.frameHeight = int(setting.header_h);
    place.markX = int(setting.waterMark_x);
    place.markY = int(setting.waterMark_y);
    place.markWidth = int(setting.waterMark_width);
    place.markHeight = int(setting.waterMark_height);
    return place;
}

std::optional<QImage> PdfImageUtil::dealPage(const QImage &page, const HomePdfSettingBean &setting,
                                             const std::optional<QImage> &mark)
{
    if (page.isNull())
        return std::nullopt;
    QImage image = page;
    if (setting.paper_ai)
        image = realContentImage(image);
    if (mark) {
        const auto mixed = createPdfMixImage(image, *mark, markPlace(setting));
        if (!mixed)
            return std::nullopt;
        image = *mixed;
    }
    switch (setting.printIndex) {
    case 0:
        return threshold(std::move(image), setting.print_blackValue.value);
    case 1:
        return atkinson(image);
    default:
        return image;
    }
}

PdfImageUtil::Bytes PdfImageUtil::dealPageData(const QByteArray &page, const HomePdfSettingBean &setting)
{
    if (!setting.paper_ai && setting.printIndex != 0 && setting.printIndex != 1)
        return page;
    const auto image = uiImageFromData(page);
    const auto dealt = image ? dealPage(*image, setting) : std::nullopt;
    if (!dealt)
        return std::nullopt;
    return dealtBytes(*dealt, setting);
}

QByteArray PdfImageUtil::dealtBytes(const QImage &dealt, const HomePdfSettingBean &setting)
{
    return setting.printIndex == 1 ? nubo::ImagebProcesser::encodePng(dealt) : covertImage(dealt);
}

std::optional<QImage> PdfImageUtil::labelImage(const QImage &dealt, const HomePdfSettingBean &setting)
{
    return resize(dealt, setting.paperHeight, labelPixelsPerMm, setting.paperWidth);
}

namespace {

// One image of the label pipeline, in hand as decoded pixels, as the PNG bytes a record keeps, or both: each
// form is made from the other only when something asks for it.
class PipelineImage {
public:
    explicit PipelineImage(QByteArray bytes) : bytes_(std::move(bytes)) {}

    const QByteArray &bytes()
    {
        if (!bytes_)
            bytes_ = PdfImageUtil::covertImage(*image_);
        return *bytes_;
    }
    // None when the bytes do not decode.
    const std::optional<QImage> &image()
    {
        if (!image_)
            image_ = PdfImageUtil::uiImageFromData(*bytes_);
        return image_;
    }
    // The decoded image handed over, so that a step may change it in place; none when it does not decode.
    std::optional<QImage> take()
    {
        image();
        return std::exchange(image_, std::nullopt);
    }
    void setBytes(const QByteArray &bytes)
    {
        bytes_ = bytes;
        image_.reset();
    }
    void setImage(QImage image)
    {
        image_ = std::move(image);
        bytes_.reset();
    }
    void set(const QByteArray &bytes, QImage image)
    {
        bytes_ = bytes;
        image_ = std::move(image);
    }

private:
    std::optional<QByteArray> bytes_;
    std::optional<QImage> image_;
};

// A step of the record's pipeline: taken from its cache when the record has it, else made from the image in
// hand and stored into the cache (the record keeps PNG). False when the step gave none.
template <class Make>
bool cachedStep(PipelineImage &current, std::optional<QByteArray> &cache, Make make)
{
    if (cache) {
        current.setBytes(*cache);
        return true;
    }
    std::optional<QImage> in = current.take();
    if (!in)
        return false;
    std::optional<QImage> out = make(std::move(*in));
    if (!out)
        return false;
    current.setImage(std::move(*out));
    cache = current.bytes();
    return true;
}

} // namespace

PdfImageUtil::Bytes PdfImageUtil::print_pdf_dealImageData(HomePdfDetailBean &bean, const HomePdfSettingBean &setting,
                                                         bool needResize)
{
    if (!bean.needPrint)
        return bean.printData;
    // The steps are the ones of dealPage; here each one's result is also kept in the record.
    PipelineImage current(bean.needDeal ? bean.editData : bean.dealData);
    if (bean.needDeal) {
        if (setting.paper_ai
            && !cachedStep(current, bean.cropWhiteData,
                           [](QImage page) -> std::optional<QImage> { return realContentImage(page); }))
            return std::nullopt;
        if (setting.editWaterData) {
            const bool mixed = cachedStep(current, bean.waterMixData, [&setting](QImage page) {
                const auto mark = uiImageFromData(*setting.editWaterData);
                return mark ? createPdfMixImage(page, *mark, markPlace(setting)) : std::nullopt;
            });
            if (!mixed)
                return std::nullopt;
        }
        if (setting.printIndex == 0) {
            const double value = setting.print_blackValue.value;
            if (!cachedStep(current, bean.blackData,
                            [value](QImage page) -> std::optional<QImage> { return threshold(std::move(page), value); }))
                return std::nullopt;
        } else if (setting.printIndex == 1) {
            // Its callers run the whole pipeline on a worker, so the dithering runs right here. The bytes are
            // those the dithering has always stored.
            if (!bean.grayData) {
                const std::optional<QImage> &in = current.image();
                const auto dithered = in ? atkinson(*in) : std::nullopt;
                if (!dithered)
                    return std::nullopt;
                bean.grayData = nubo::ImagebProcesser::encodePng(*dithered);
                current.set(*bean.grayData, *dithered);
            } else {
                current.setBytes(*bean.grayData);
            }
        }
        bean.dealData = current.bytes();
        bean.needDeal = false;
    }
    Bytes result = current.bytes();
    if (needResize) {
        const std::optional<QImage> &dealt = current.image();
        const auto fitted = dealt ? labelImage(*dealt, setting) : std::nullopt;
        if (!fitted)
            return std::nullopt;
        result = covertImage(*fitted);
    }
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
    return aiSplitOffsetsOf(*decoded, arg.spaceX, arg.spaceY);
}

std::optional<PdfImageUtilSquareArg> PdfImageUtil::aiSplitOffsetsOf(const QImage &page, double spaceX, double spaceY)
{
    if (page.isNull())
        return std::nullopt;
    const bool grey = page.format() == QImage::Format_Grayscale8;
    const QImage image = grey ? page : argb(page);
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
    const int sx = int(std::floor(spaceX * gx)), sy = int(std::floor(spaceY * gy));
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

QList<QImage> PdfImageUtil::aiSplitPieces(const QImage &page, double spaceX, double spaceY)
{
    QList<QImage> pieces;
    if (const auto offsets = aiSplitOffsetsOf(page, spaceX, spaceY))
        for (const QRect &rect : offsets->rects)
            pieces.append(offsets->image.copy(rect));
    return pieces;
}
