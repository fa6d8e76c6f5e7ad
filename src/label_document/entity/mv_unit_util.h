// Conversions between canvas points, millimetres and inches, and the unit texts shown to the user.
#pragma once

#include "label_document/entity/label_unit.h"

#include <QString>

class MvUnitUtil {
public:
    // Millimetres per inch, kept as the product the stored documents were computed with
    // (one unit in the last place above 25.4).
    static constexpr double mmInchScale = 254 * 0.1;
    static constexpr int defaultPrecision = 3;

    // Multiply by 10^digits, round half away from zero, divide again; digits may be negative.
    static double roundTo(double value, int digits);
    // Shortest decimal text that reads back as the same real, always with a digit after the point.
    static QString numberText(double value);
    // The exact decimal text without trailing zeros ("10" for 10.0, "2.5" for 2.50).
    static QString decimal0(double value);

    // The scale (points per millimetre) and the display unit come from the controller; the overloads
    // taking them directly serve code that has no controller at hand.
    static double mmToPt(double scale, double mm);
    static double inchToPt(double scale, double inch);
    static double typeToPt(double scale, const LabelUnit &unit, double value);
    static double ptToMM(double scale, double pt, int precision = defaultPrecision);
    static double ptToInch(double scale, double pt, int precision);
    static double ptToType(double scale, const LabelUnit &unit, double pt, std::optional<int> precision = {});
    static QString ptToTypeUnit(double scale, const LabelUnit &unit, double pt);
    static QString mmToTypeUnitSize(const LabelUnit &unit, int precision, double widthMm, double heightMm);

    static double mmToInch(double mm, int precision = defaultPrecision);
    static double inchToMM(double inch);
};
