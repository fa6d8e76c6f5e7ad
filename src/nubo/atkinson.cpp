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
    const qsizetype w = width;
    const qsizetype count = w * height;
    // The error is spread over the flat pixel list, not over rows: what runs past the right edge
    // lands at the start of the next row, and what runs past the end is dropped. Spare room after
    // the last pixel takes what would be dropped, so no neighbour needs a bounds check.
    std::vector<int> value(size_t(count + 2 * w + 2), 0);

    if (grey.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height; ++y) {
            const uchar *line = grey.constScanLine(y);
            std::copy(line, line + width, value.begin() + qsizetype(y) * w);
        }
    } else {
        const QImage argb = (grey.format() == QImage::Format_ARGB32 || grey.format() == QImage::Format_RGB32)
                                ? grey
                                : grey.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            int *row = value.data() + qsizetype(y) * w;
            for (int x = 0; x < width; ++x)
                row[x] = qRed(line[x]);
        }
    }

    // Pixel k passes its eighth of the error to k + 1, k + 2, k + w - 1, k + w, k + w + 1 and
    // k + 2w. The first two are carried in registers; k + w - 1 is complete once pixel k is done
    // (it takes the errors of k - 2, k - 1 and k), so each pixel writes memory only twice.
    QImage out(width, height, QImage::Format_Grayscale8);
    if (width == 1) {
        // One column: k + w - 1 is the pixel itself, so the carry below does not apply; each
        // pixel gives its error twice to the next one and three times to the one after.
        for (int y = 0; y < height; ++y) {
            const int old = value[size_t(y)];
            const int now = old < 128 ? 0 : 255;
            out.scanLine(y)[0] = uchar(now);
            const int err = (old - now) >> 3;
            value[size_t(y) + 1] += 2 * err;
            value[size_t(y) + 2] += 3 * err;
        }
        return out;
    }
    int *v = value.data();
    int errBack1 = 0; // error of pixel k - 1
    int errBack2 = 0; // error of pixel k - 2
    for (int y = 0; y < height; ++y) {
        uchar *outLine = out.scanLine(y);
        for (int x = 0; x < width; ++x, ++v) {
            const int old = (*v + errBack2) + errBack1;
            const bool white = old >= 128;
            outLine[x] = white ? 255 : 0;
            // Both candidates are worked out before the decision, which keeps the chain from one
            // pixel to the next short.
            const int err = white ? (old - 255) >> 3 : old >> 3;
            v[w - 1] += err + errBack1 + errBack2;
            v[2 * w] += err;
            errBack2 = errBack1;
            errBack1 = err;
        }
    }
    return out;
}

} // namespace nubo
