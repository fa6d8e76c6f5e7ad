// A label size in the display unit ("40*30mm"), grey at 12 px.
#pragma once

#include <QLabel>

class UnitText : public QLabel {
    Q_OBJECT
public:
    static constexpr QRgb kColor = 0xFF999999;

    // Millimetres; the text follows the unit chosen when the view is built.
    UnitText(double width, double height, QWidget *parent = nullptr);
};
