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
            uchar *row = out + y * bytesPerRow;
            for (int x = 0; x < width; ++x) {
                if (3 * int(line[x]) < limit)
                    row[x >> 3] |= uchar(0x80 >> (x & 7));
            }
        }
        return packed;
    }

    const QImage argb = (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *row = out + y * bytesPerRow;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (qRed(pixel) + qGreen(pixel) + qBlue(pixel) < limit)
                row[x >> 3] |= uchar(0x80 >> (x & 7));
        }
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
