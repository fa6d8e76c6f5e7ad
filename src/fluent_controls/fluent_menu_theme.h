// The colours a menu flyout draws its rows with.
#pragma once

#include <QColor>

struct FluentMenuTheme {
    QColor hoveredRow = QColor(0, 0, 0, 0x09);
    QColor pressedRow = QColor(0, 0, 0, 0x06);
    QColor selectedRow = QColor(0, 0, 0, 0x09);
    QColor foreground = QColor(0, 0, 0, 0xE4);
    QColor trailingForeground = QColor(0, 0, 0, 0x0F);
    QColor focusBorder = QColor(0, 0, 0, 0xE4);

    bool operator==(const FluentMenuTheme &) const = default;
};
