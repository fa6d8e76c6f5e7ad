// One rendered label page handed to the print manager.
#pragma once

#include <QImage>
#include <QSize>

#include <functional>
#include <optional>

// A label the print road draws itself at the size a printer's page needs, instead of a picture drawn
// beforehand and then scaled to the printer's dots.
struct LabelDrawing {
    enum class Layer { all, red, black };
    // The size in pixels of the picture it stands for, which the page layout fits to the label.
    QSize size;
    // The full-colour picture, or one layer of a two-colour print, drawn onto exactly `pixels`; null when it
    // cannot be drawn. A drawing may spend what it draws from: each layer is drawn once, the red one first.
    std::function<QImage(const QSize &pixels, Layer layer)> draw;
};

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
    // Given, it stands for the picture and both layers, which are then absent.
    std::optional<LabelDrawing> drawing;
};
