// Colours a plain widget draws through its palette: its own background and its text.
#pragma once

#include <QColor>

class QWidget;

class BNPalette {
public:
    // The widget paints its background in `color` instead of showing its parent through.
    static void fill(QWidget *widget, const QColor &color);
    // The widget's text (a label's) in `color`.
    static void setTextColor(QWidget *widget, const QColor &color);
};
