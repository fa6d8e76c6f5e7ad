// One rendered label page handed to the print manager.
#pragma once

#include <QImage>

#include <optional>

class PrintBean {
public:
    // Millimetres.
    double width = 0.0;
    double height = 0.0;
    // The label decoded: the layout scales and turns pixels, so a page never goes through an image file
    // on its way to the printer. Null when absent.
    QImage pageImage;
    // The red-only and black-only layers, present only for a two-colour print.
    std::optional<QImage> redImage;
    std::optional<QImage> blackImage;
};
