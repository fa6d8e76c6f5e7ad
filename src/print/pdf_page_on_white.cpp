// Compiled into the renderer and into its page-drawing program, which lays each page onto white before
// sending it.
#include "print/pdf_page_renderer.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// An ARGB32 image drawn over white with QPainter's own blending, in place: through one small white band, a
// few rows at a time, without a second image of its size.
void paintOnWhite(QImage &image)
{
    constexpr int kBandRows = 32;
    const int width = image.width(), height = image.height();
    QImage band(width, std::min(kBandRows, height), QImage::Format_ARGB32);
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        band.fill(Qt::white);
        QPainter painter(&band);
        painter.drawImage(QPoint(0, 0), image, QRect(0, top, width, rows));
        painter.end();
        for (int row = 0; row < rows; ++row)
            std::memcpy(image.scanLine(top + row), band.constScanLine(row), size_t(width) * sizeof(QRgb));
    }
}

// What QPainter makes of each channel of an ARGB32 pixel drawn over white, by the pixel's alpha and the
// channel's value, and of the alpha itself: blending works on each pixel alone and on each channel alone, so
// asking it once about every pair answers for every page, to the bit, at a fraction of its cost.
struct OnWhiteTable {
    using Channel = std::array<std::array<uchar, 256>, 256>; // [alpha][value]
    Channel red, green, blue;
    std::array<uchar, 256> alpha;
};

const OnWhiteTable &onWhiteTable()
{
    static const OnWhiteTable table = [] {
        QImage every(256, 256, QImage::Format_ARGB32);
        for (int alpha = 0; alpha < 256; ++alpha)
            for (int value = 0; value < 256; ++value)
                every.setPixel(value, alpha, qRgba(value, value, value, alpha));
        paintOnWhite(every);
        OnWhiteTable made{};
        for (int alpha = 0; alpha < 256; ++alpha) {
            const auto *line = reinterpret_cast<const QRgb *>(every.constScanLine(alpha));
            for (int value = 0; value < 256; ++value) {
                made.red[alpha][value] = uchar(qRed(line[value]));
                made.green[alpha][value] = uchar(qGreen(line[value]));
                made.blue[alpha][value] = uchar(qBlue(line[value]));
            }
            made.alpha[alpha] = uchar(qAlpha(line[0]));
        }
        return made;
    }();
    return table;
}

} // namespace

QImage PdfPageRenderer::onWhite(QImage rendered)
{
    // The renderer leaves the paper transparent; labels print on white. The pixels are those of drawing the
    // page over a white page with QPainter, made in the buffer the page was drawn into.
    if (rendered.format() != QImage::Format_ARGB32)
        rendered = std::move(rendered).convertToFormat(QImage::Format_ARGB32);
    if (rendered.isNull())
        return rendered;
    const OnWhiteTable &table = onWhiteTable();
    const int width = rendered.width(), height = rendered.height();
    // A page is mostly runs of one colour: paper, ink.
    QRgb last = ~reinterpret_cast<const QRgb *>(rendered.constScanLine(0))[0], laid = 0;
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(rendered.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (pixel != last) {
                const int alpha = qAlpha(pixel);
                laid = qRgba(table.red[alpha][qRed(pixel)], table.green[alpha][qGreen(pixel)],
                             table.blue[alpha][qBlue(pixel)], table.alpha[alpha]);
                last = pixel;
            }
            line[x] = laid;
        }
    }
    return rendered;
}
