/*
 * Converts lengths between points, millimetres and inches and formats them for display.
 * Millimetres are the middle step: points divided by the scale give millimetres, which mmInchScale
 * relates to inches. The conversions end in roundTo, so going there and back may not return the
 * exact starting value.
 */
#include "label_document/entity/mv_unit_util.h"

#include <charconv>

double MvUnitUtil::roundTo(double value, int digits)
{
    // With 1.25 and one digit the factor is 10, 12.5 rounds to 13 and the result is 1.3.
    const double factor = std::pow(10.0, digits);
    return std::round(value * factor) / factor;
}

QString MvUnitUtil::numberText(double value)
{
    // Infinity and NaN leave here, as their text has no point and would get ".0" appended below.
    if (!std::isfinite(value))
        return QString::number(value);
    // Fixed notation can need over 300 characters for the largest and the tiniest doubles; 400
    // holds them all, so the error code is not checked.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    QString text = QString::fromLatin1(buffer, int(result.ptr - buffer));
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString MvUnitUtil::decimal0(double value)
{
    QString text = numberText(value);
    if (text.contains(QLatin1Char('.'))) {
        // The loop stops at the point, so zeros before it survive: "100.0" becomes "100." and then
        // "100".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Negative zero arrives here as "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

double MvUnitUtil::mmToPt(double scale, double mm)
{
    return roundTo(mm * scale, defaultPrecision);
}

double MvUnitUtil::inchToPt(double scale, double inch)
{
    // The scale counts points per millimetre, so inches are turned into millimetres first: at
    // scale 8, 1 inch gives 203.2 points.
    return roundTo(inch * mmInchScale * scale, defaultPrecision);
}

double MvUnitUtil::typeToPt(double scale, const LabelUnit &unit, double value)
{
    return unit.type == MvUnitType::inch ? inchToPt(scale, value) : mmToPt(scale, value);
}

double MvUnitUtil::ptToMM(double scale, double pt, int precision)
{
    return roundTo(pt / scale, precision);
}

double MvUnitUtil::ptToInch(double scale, double pt, int precision)
{
    return roundTo(pt / scale / mmInchScale, precision);
}

double MvUnitUtil::ptToType(double scale, const LabelUnit &unit, double pt, std::optional<int> precision)
{
    // At scale 8, 100 points give 12.5 mm, or 0.492 inch with that unit's default of 3 digits.
    const int digits = precision.value_or(unit.precision);
    return unit.type == MvUnitType::inch ? ptToInch(scale, pt, digits) : ptToMM(scale, pt, digits);
}

QString MvUnitUtil::ptToTypeUnit(double scale, const LabelUnit &unit, double pt)
{
    return numberText(ptToType(scale, unit, pt, unit.precision)) + unit.name();
}

QString MvUnitUtil::mmToTypeUnitSize(const LabelUnit &unit, int precision, double widthMm, double heightMm)
{
    // Inches drop trailing zeros while millimetres keep them: 50.8 by 25.4 mm at precision 2 gives
    // "2.0*1.0inch" or "50.80*25.40mm".
    if (unit.type == MvUnitType::inch) {
        return numberText(mmToInch(widthMm, precision)) + QLatin1Char('*') +
               numberText(mmToInch(heightMm, precision)) + unit.name();
    }
    return QString::number(widthMm, 'f', precision) + QLatin1Char('*') +
           QString::number(heightMm, 'f', precision) + unit.name();
}

double MvUnitUtil::mmToInch(double mm, int precision)
{
    return roundTo(mm / mmInchScale, precision);
}

double MvUnitUtil::inchToMM(double inch)
{
    return roundTo(inch * mmInchScale, defaultPrecision);
}
