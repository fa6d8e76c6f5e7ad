// Scales a rendered label to the printer's dots as one grey channel: the only thing the 1-bit
// threshold after it reads is the mean of red, green and blue laid over white paper.
#pragma once

#include <QImage>

class DotScaler {
public:
    // The page as Grayscale8 of exactly width x height, each level the floor of the mean of red, green and
    // blue over white, averaged over the area the dot covers (linear between pixels when enlarging).
    // Three pixels to two dots, the step from the render's 12 px/mm to a 203 dpi head, is an exact 3:2 box
    // filter; the same size is only the grey conversion. A null image or an empty size gives a null image.
    static QImage toDots(const QImage &page, int width, int height);
};
