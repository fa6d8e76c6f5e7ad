/*
 * Turns a picture grey and encodes it as PNG, or passes the grey picture to the ditherer and
 * returns that result instead. The conversion fills a single grey channel and gathers the alpha of
 * the pixels in the same pass; a second pass rebuilds the picture with alpha when some pixel was
 * not opaque.
 */
#include "nubo/grayscale_image.h"

namespace nubo {

ProcessedResult GrayscaleImage::process(const ProcessInput &input) const
{
    const QImage grey = grayscale(input.image, m_mode);
    if (m_dithering)
        return m_dithering->process(ProcessInput{input.bytes, grey});
    return ProcessedImage{encodePng(grey), grey.width(), grey.height()};
}

int GrayscaleImage::grayOf(int r, int g, int b, GrayMode mode)
{
    switch (mode) {
    case GrayMode::red:
        return r;
    case GrayMode::green:
        return g;
    case GrayMode::blue:
        return b;
    case GrayMode::avg:
        return (r + g + b) / 3;
    case GrayMode::luma:
        // The integer weights add up to 1000, so white stays 255; pure red gives 255 * 299 / 1000
        // = 76, rounded down.
        return (r * 299 + g * 587 + b * 114) / 1000;
    case GrayMode::bt709:
        return (r * 2126 + g * 7152 + b * 722) / 10000;
    case GrayMode::lightness:
        // Midpoint of the strongest and weakest channel: (200, 100, 50) gives (200 + 50) / 2 =
        // 125.
        return (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    case GrayMode::max:
        return std::max({r, g, b});
    case GrayMode::min:
        return std::min({r, g, b});
    }
    return (r + g + b) / 3;
}

QImage GrayscaleImage::grayscale(const QImage &image, GrayMode mode)
{
    // The loops below read rows as QRgb, which needs one of these two 32-bit layouts.
    const QImage argb = (image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32)
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    const int width = argb.width();
    const int height = argb.height();
    // An opaque picture is kept as one grey channel, which reads back with equal red, green and blue
    // and is a quarter of the size to dither and encode.
    QImage out(width, height, QImage::Format_Grayscale8);
    // The AND of the alphas stays 0xFF only while each pixel is opaque; a single 0x80 clears bits
    // for good.
    uint alphaSeen = 0xFF;
    const auto greyRows = [&](auto formula) {
        for (int y = 0; y < height; ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
            uchar *line = out.scanLine(y);
            for (int x = 0; x < width; ++x) {
                alphaSeen &= uint(qAlpha(in[x]));
                line[x] = uchar(formula(qRed(in[x]), qGreen(in[x]), qBlue(in[x])));
            }
        }
    };
    // The printing road's formula gets a loop of its own; the others go through the general one.
    if (mode == GrayMode::avg)
        greyRows([](int r, int g, int b) { return (r + g + b) / 3; });
    else
        greyRows([mode](int r, int g, int b) { return grayOf(r, g, b, mode); });
    if (alphaSeen == 0xFF)
        return out;

    QImage withAlpha(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        const uchar *grey = out.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(withAlpha.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(grey[x], grey[x], grey[x], qAlpha(in[x]));
    }
    return withAlpha;
}

} // namespace nubo
