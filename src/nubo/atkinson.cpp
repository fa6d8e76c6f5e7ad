#include "nubo/atkinson.h"

#include <vector>

namespace nubo {

ProcessedResult Atkinson::process(const ProcessInput &input) const
{
    const QImage dithered = dither(input.image);
    return ProcessedImage{encodePng(dithered), dithered.width(), dithered.height()};
}

QImage Atkinson::dither(const QImage &grey)
{
    const int width = grey.width();
    const int height = grey.height();
    const qsizetype count = qsizetype(width) * height;
    // The error is spread over the flat pixel list, so what runs past the right edge lands at the
    // start of the next row. Two spare rows plus one pixel take what runs past the end, which the
    // printers' firmware-matched algorithm drops, so no neighbour needs a bounds check.
    std::vector<int> red(size_t(count + 2 * qsizetype(width) + 2), 0);

    if (grey.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height; ++y) {
            const uchar *line = grey.constScanLine(y);
            std::copy(line, line + width, red.begin() + qsizetype(y) * width);
        }
    } else {
        const QImage argb = (grey.format() == QImage::Format_ARGB32 || grey.format() == QImage::Format_RGB32)
                                ? grey
                                : grey.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            int *row = red.data() + qsizetype(y) * width;
            for (int x = 0; x < width; ++x)
                row[x] = qRed(line[x]);
        }
    }

    QImage out(width, height, QImage::Format_Grayscale8);
    int *p = red.data();
    const qsizetype w = width;
    for (int y = 0; y < height; ++y) {
        uchar *outLine = out.scanLine(y);
        for (int x = 0; x < width; ++x, ++p) {
            const int old = *p;
            const int now = old < 128 ? 0 : 255;
            outLine[x] = uchar(now);
            const int err = (old - now) >> 3;
            p[1] += err;
            p[2] += err;
            p[w - 1] += err;
            p[w] += err;
            p[w + 1] += err;
            p[2 * w] += err;
        }
    }
    return out;
}

} // namespace nubo
