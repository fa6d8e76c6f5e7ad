// Greyscale conversion of a picture, optionally followed by Atkinson dithering.
#pragma once

#include "nubo/atkinson.h"

namespace nubo {

// Grey formulas; the printing road uses avg, the mean of red, green and blue.
enum class GrayMode { red, green, blue, avg, luma, bt709, lightness, max, min };

class GrayscaleImage : public ImagebProcesser {
public:
    explicit GrayscaleImage(GrayMode mode, std::optional<Atkinson> dithering = std::nullopt)
        : m_mode(mode), m_dithering(dithering)
    {
    }

    // PNG bytes of the grey (or dithered) picture.
    ProcessedResult process(const ProcessInput &input) const override;

    // Red, green and blue all become the grey value; alpha stays.
    static QImage grayscale(const QImage &image, GrayMode mode);
    static int grayOf(int r, int g, int b, GrayMode mode);

private:
    GrayMode m_mode;
    std::optional<Atkinson> m_dithering;
};

class GrayscaleComplex : public GrayscaleImage {
public:
    using GrayscaleImage::GrayscaleImage;
};

} // namespace nubo
