#include "nubo/pbita.h"

#include "nubo/nubo_exception.h"

#include <zlib.h>

namespace nubo {

ProcessedResult Pbita::process(const ProcessInput &input) const
{
    QByteArray bytes = pack(input.image, m_threshold.value_or(defaultThreshold));
    if (m_compress) {
        bytes = compressZlib(bytes);
    } else if (m_kind == QLatin1String("tspl")) {
        for (char &byte : bytes)
            byte = char(~byte);
    }
    return ProcessedImage{bytes, input.image.width(), input.image.height()};
}

namespace {

// Packs one row, eight pixels to a byte built in a register; isBlack(x) decides each pixel.
template <class IsBlack>
void packRow(uchar *row, int width, IsBlack isBlack)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | uint(isBlack(x + bit));
        *row++ = uchar(byte);
    }
    if (x < width) {
        uint byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | uint(x + bit < width && isBlack(x + bit));
        *row = uchar(byte);
    }
}

} // namespace

QByteArray Pbita::pack(const QImage &image, int threshold)
{
    const int width = image.width();
    const int height = image.height();
    const qsizetype bytesPerRow = (width + 7) / 8;
    QByteArray packed(bytesPerRow * height, '\0');
    auto *out = reinterpret_cast<uchar *>(packed.data());
    // Comparing sums keeps the real-valued mean exact: mean < t exactly when r + g + b < 3t.
    const int limit = 3 * threshold;

    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height; ++y) {
            const uchar *line = image.constScanLine(y);
            packRow(out + y * bytesPerRow, width, [&](int x) { return 3 * int(line[x]) < limit; });
        }
        return packed;
    }

    if (image.format() == QImage::Format_RGB32) {
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            packRow(out + y * bytesPerRow, width,
                    [&](int x) { return qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]) < limit; });
        }
        return packed;
    }

    // Labels are printed on white paper, so a pixel counts as its colour laid over white: a transparent
    // background must not come out as a black block. Over white, sum' = (sum * a + 765 * (255 - a)) / 255;
    // comparing sum' * 255 keeps the test exact.
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int scaledLimit = limit * 255;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        packRow(out + y * bytesPerRow, width, [&](int x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const int sum = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
            return sum * alpha + 765 * (255 - alpha) < scaledLimit;
        });
    }
    return packed;
}

QByteArray Pbita::compressZlib(const QByteArray &bytes)
{
    uLongf length = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    const int status = compress2(reinterpret_cast<Bytef *>(out.data()), &length,
                                 reinterpret_cast<const Bytef *>(bytes.constData()), uLong(bytes.size()),
                                 Z_DEFAULT_COMPRESSION);
    if (status != Z_OK)
        throw NuboException("zlib compression failed");
    out.truncate(qsizetype(length));
    return out;
}

} // namespace nubo
