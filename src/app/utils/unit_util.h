// Length conversions and number texts shared by records, lists and the editor frame.
#pragma once

#include <QString>

class UnitUtil {
public:
    // Inches to millimetres, rounded to 2 decimals.
    static double mm(double inches);
    // The exact decimal text of a value without trailing zeros ("10" for 10.0, "2.5" for 2.50).
    static QString decimal0(double value);
};
