// Bitmap processors: the 1-bit packer's threshold and layout, greyscale and Atkinson dithering.
#include "nubo/grayscale_image.h"
#include "nubo/pbita.h"
#include "nubo_test_support.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

using namespace nubo;
using namespace nubotest;

static QImage pixelRow(const QList<QRgb> &pixels)
{
    QImage image(int(pixels.size()), 1, QImage::Format_ARGB32);
    for (int x = 0; x < image.width(); ++x)
        image.setPixel(x, 0, pixels[x]);
    return image;
}

TEST(NuboImageb, PackerThresholdAndAlpha)
{
    const struct {
        QRgb pixel;
        std::optional<int> threshold;
        bool black;
    } cases[] = {
        {qRgb(255, 255, 255), 255, false},
        {qRgb(190, 190, 189), std::nullopt, true}, // mean 189.67 is below the default 190
        {qRgb(190, 190, 190), std::nullopt, false},
        {qRgba(0, 0, 0, 0), std::nullopt, false}, // transparent is the white of the paper
        {qRgba(255, 255, 255, 0), std::nullopt, false},
        {qRgba(0, 0, 0, 255), std::nullopt, true},
        {qRgba(0, 0, 0, 128), std::nullopt, true},  // mean 127 over white
        {qRgba(0, 0, 0, 64), std::nullopt, false},  // mean 191 over white
        {qRgb(100, 100, 100), 100, false},
        {qRgb(100, 100, 99), 100, true},
    };
    for (const auto &c : cases) {
        const ProcessedResult result =
            Pbita("esc", c.threshold, false).processWithBytes(pngBytes(pixelRow({c.pixel})));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->bytes, QByteArray(1, c.black ? '\x80' : '\0')) << std::hex << c.pixel;
    }
}

TEST(NuboImageb, PackerLayout)
{
    // Ninth pixel in the top bit of the second byte; rows start on byte boundaries.
    const QByteArray png = pngBytes(bitmapOf({"........#", "#.#.#.#.."}));
    const ProcessedResult esc = Pbita("esc", 190, false).processWithBytes(png);
    ASSERT_TRUE(esc);
    EXPECT_EQ(esc->width, 9);
    EXPECT_EQ(esc->height, 2);
    EXPECT_EQ(esc->bytes, hexBytes("00 80 AA 00"));
    EXPECT_EQ(Pbita("cpcl", 190, false).processWithBytes(png)->bytes, hexBytes("00 80 AA 00"));

    // TSPL inverts only when uncompressed.
    const QByteArray white16 = pngBytes(bitmapOf({"................"}));
    EXPECT_EQ(Pbita("tspl", 190, false).processWithBytes(white16)->bytes, hexBytes("FF FF"));
    const QByteArray zipped = Pbita("tspl", 190, true).processWithBytes(white16)->bytes;
    EXPECT_EQ(inflateBytes(zipped), hexBytes("00 00"));

    EXPECT_FALSE(Pbita("tspl", 190, false).processWithBytes("garbage"));
}

TEST(NuboImageb, GreyLevelsPackAsTheirPixelsAtEveryWidthAndThreshold)
{
    // Levels in a stair and a few at the edges of each threshold, so that every bit of a byte, the sixteen
    // pixels compared at once and the pixels past them each see both colours.
    for (const int width : {1, 7, 8, 15, 16, 17, 31, 33, 384}) {
        QImage grey(width, 3, QImage::Format_Grayscale8);
        for (int y = 0; y < grey.height(); ++y)
            for (int x = 0; x < width; ++x)
                grey.scanLine(y)[x] = uchar((x * 37 + y * 101) % 256);
        for (const int threshold : {-1, 0, 1, 127, 128, 190, 255, 256, 1000}) {
            const QByteArray packed = Pbita::pack(grey, threshold);
            const int bytesPerRow = (width + 7) / 8;
            ASSERT_EQ(packed.size(), bytesPerRow * grey.height());
            for (int y = 0; y < grey.height(); ++y)
                for (int x = 0; x < bytesPerRow * 8; ++x) {
                    const bool black = x < width && grey.constScanLine(y)[x] < threshold;
                    const bool set = (uchar(packed[y * bytesPerRow + x / 8]) >> (7 - x % 8)) & 1;
                    ASSERT_EQ(set, black) << "width " << width << ", threshold " << threshold << ", pixel " << x
                                          << ", row " << y;
                }
        }
    }
}

TEST(NuboImageb, CompressedLabelRoundTrips)
{
    QImage label(1200, 300, QImage::Format_ARGB32);
    label.fill(Qt::white);
    QPainter painter(&label);
    painter.setPen(Qt::black);
    painter.setFont(QFont("Noto Sans", 40));
    painter.drawText(label.rect(), Qt::AlignCenter, "Tagwell 123");
    painter.drawEllipse(20, 20, 200, 200);
    painter.end();

    const QByteArray packed = Pbita::pack(label, 190);
    const ProcessedResult zipped = Pbita("cpcl", 190, true).processWithBytes(pngBytes(label));
    ASSERT_TRUE(zipped);
    EXPECT_LT(zipped->bytes.size(), packed.size());
    EXPECT_EQ(inflateBytes(zipped->bytes), packed);
}

// The compressor keeps its state between bitmaps on a thread: each one still comes out as zlib's own
// one-shot compression of it, whatever came before.
TEST(NuboImageb, CompressionIsZlibsOneShotForEachBitmapInTurn)
{
    QByteArray noise(5000, Qt::Uninitialized);
    quint32 state = 7;
    for (char &byte : noise) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    const QByteArray bitmaps[] = {QByteArray(4000, '\0'), noise, QByteArray(), hexBytes("00 FF 00 FF"), noise.left(77)};
    for (const QByteArray &bitmap : bitmaps) {
        uLongf length = compressBound(uLong(bitmap.size()));
        QByteArray expected(qsizetype(length), Qt::Uninitialized);
        ASSERT_EQ(compress2(reinterpret_cast<Bytef *>(expected.data()), &length,
                            reinterpret_cast<const Bytef *>(bitmap.constData()), uLong(bitmap.size()),
                            Z_DEFAULT_COMPRESSION),
                  Z_OK);
        expected.truncate(qsizetype(length));
        EXPECT_EQ(Pbita::compressZlib(bitmap), expected) << bitmap.size() << " bytes";
    }
}

TEST(NuboImageb, GreyscaleAverage)
{
    const QImage grey = GrayscaleImage::grayscale(pixelRow({qRgb(10, 20, 33), qRgba(200, 100, 0, 0)}), GrayMode::avg);
    EXPECT_EQ(QColor::fromRgba(grey.pixel(0, 0)), QColor::fromRgba(qRgb(21, 21, 21)));
    EXPECT_EQ(grey.pixel(1, 0), qRgba(100, 100, 100, 0)); // alpha stays

    const ProcessedResult png = GrayscaleComplex(GrayMode::avg).processWithBytes(pngBytes(pixelRow({qRgb(0, 30, 60)})));
    ASSERT_TRUE(png);
    EXPECT_EQ(QImage::fromData(png->bytes).pixel(0, 0), qRgb(30, 30, 30));
}

static QImage greyImage(int width, const QList<int> &values)
{
    QImage image(width, int(values.size()) / width, QImage::Format_Grayscale8);
    for (int i = 0; i < values.size(); ++i)
        image.scanLine(i / width)[i % width] = uchar(values[i]);
    return image;
}

static QList<int> greyValues(const QImage &image)
{
    QList<int> values;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            values.append(qRed(image.pixel(x, y)));
    return values;
}

TEST(NuboImageb, AtkinsonDiffusion)
{
    EXPECT_EQ(greyValues(Atkinson::dither(greyImage(1, {127}))), QList<int>{0});
    EXPECT_EQ(greyValues(Atkinson::dither(greyImage(1, {128}))), QList<int>{255});

    // 2 x 2 of grey 100, worked by hand on the flat list. Pixel 0: err 12 goes to 1, 2, 1 (its
    // (-1, 1) neighbour wraps to the end of its own row), 2 and 3 -> [0, 124, 124, 112]. Pixel 1:
    // err 15 to 2, 3, 2 -> [0, 0, 154, 127]. Pixel 2: 154 -> 255, err (154 - 255) >> 3 = -13 to 3
    // twice -> 101 -> 0.
    EXPECT_EQ(greyValues(Atkinson::dither(greyImage(2, {100, 100, 100, 100}))), (QList<int>{0, 0, 255, 0}));

    // [200, 130]: 200 -> 255 with err -7 (-55 / 8 rounded down), which pixel 1 gets twice, as its
    // right neighbour and as the wrapped (-1, 1) neighbour: 116 -> 0 where 130 alone is white.
    EXPECT_EQ(greyValues(Atkinson::dither(greyImage(2, {200, 130}))), (QList<int>{255, 0}));
}

TEST(NuboImageb, GreyscaleWithAtkinsonGivesBlackAndWhitePng)
{
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) * 2));
    const ProcessedResult result =
        GrayscaleComplex(GrayMode::avg, Atkinson(125)).processWithBytes(pngBytes(photo));
    ASSERT_TRUE(result);
    const QImage out = QImage::fromData(result->bytes);
    EXPECT_EQ(out.size(), photo.size());
    int black = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = out.pixel(x, y);
            ASSERT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
            black += pixel == qRgb(0, 0, 0);
        }
    EXPECT_GT(black, 0);
    EXPECT_LT(black, out.width() * out.height());
    EXPECT_FALSE(GrayscaleComplex(GrayMode::avg, Atkinson(125)).processWithBytes("nope"));
}

// The diffusion written the plain way, one neighbour at a time with the bounds check of the flat
// list, to hold the fast version to.
static QList<int> plainAtkinson(int width, QList<int> values)
{
    const int dx[] = {1, 2, -1, 0, 1, 0};
    const int dy[] = {0, 0, 1, 1, 1, 2};
    QList<int> out(values.size());
    for (int i = 0; i < values.size() / width; ++i)
        for (int j = 0; j < width; ++j) {
            const int p = j + width * i;
            const int old = values[p];
            const int now = std::clamp(old, 0, 255) < 128 ? 0 : 255;
            out[p] = now;
            const int err = (old - now) >> 3;
            for (int n = 0; n < 6; ++n) {
                const int q = j + dx[n] + width * (i + dy[n]);
                if (q < values.size())
                    values[q] += err;
            }
        }
    return out;
}

TEST(NuboImageb, AtkinsonMatchesThePlainDiffusion)
{
    for (const QSize size : {QSize(37, 23), QSize(1, 9), QSize(9, 1), QSize(2, 50)}) {
        QList<int> values;
        quint32 seed = 12345u + quint32(size.width());
        for (int i = 0; i < size.width() * size.height(); ++i) {
            seed = seed * 1103515245u + 12345u;
            values.append(int((seed >> 16) % 256));
        }
        EXPECT_EQ(greyValues(Atkinson::dither(greyImage(size.width(), values))), plainAtkinson(size.width(), values))
            << size.width() << "x" << size.height();
    }
}
