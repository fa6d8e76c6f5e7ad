// One rendered label page handed to the print manager.
#pragma once

#include <QByteArray>

#include <optional>

class PrintBean {
public:
    // Millimetres.
    double width = 0.0;
    double height = 0.0;
    // PNG bytes of the label.
    QByteArray pageImage;
    // PNG bytes of the red-only and black-only layers, present only for a two-colour print.
    std::optional<QByteArray> redImage;
    std::optional<QByteArray> blackImage;
};
