// Resolution and corner radius of rendered label images (thumbnails, covers, previews, print images).
#pragma once

#include <QSizeF>

class AppLimit {
public:
    // Pixels per millimetre by the label's longer side in millimetres: large labels render coarser.
    static int templateImageRatio(const QSizeF &sizeMm);
    // Corner radius of such an image: the shorter side / 50 * 8.
    static double templateImageRadius(const QSizeF &sizeMm);
};
