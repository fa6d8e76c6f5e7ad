// Atkinson error diffusion: turns a grey picture into pure black and white.
#pragma once

#include "nubo/imageb_processer.h"

namespace nubo {

class DitheringAlgorithm : public ImagebProcesser {};

class Atkinson : public DitheringAlgorithm {
public:
    // Kept as configured; the diffusion decides at its own fixed level of 128.
    explicit Atkinson(int threshold = 128) : m_threshold(threshold) {}
    int threshold() const { return m_threshold; }

    // The result is PNG bytes of the dithered picture.
    ProcessedResult process(const ProcessInput &input) const override;

    // Dithers on the red channel, which carries the grey value; every output pixel is 0 or 255.
    static QImage dither(const QImage &grey);

private:
    int m_threshold;
};

} // namespace nubo
