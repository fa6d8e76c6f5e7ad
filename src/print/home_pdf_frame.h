// Geometry of the PDF page in logical window pixels, from the window's height and the home centre's width.
#pragma once

#include <QPointF>
#include <QSizeF>

class HomePdfFrame {
public:
    static constexpr double margin = 20;

    static double contentHeight(double windowHeight);
    static double contentWidth(double homeCenterWidth);
    static double contentHeaderWidth(double homeCenterWidth);
    static double contentHeaderHeight(double windowHeight);
    // The largest area the label frame may take.
    static QSizeF maxSize(double windowHeight, double homeCenterWidth);
    // The on-screen frame of a label of the given size in millimetres.
    static QSizeF fitMaxSize(double windowHeight, double homeCenterWidth, double height, double width);
    // Where a new water mark of the given size starts: centred in the frame, inside its 10-pixel margin.
    static QPointF getWaterMaskOffset(double windowHeight, double homeCenterWidth, const QSizeF &markSize,
                                      double height, double width);
};
