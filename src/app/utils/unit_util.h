// Length conversions and number texts shared by records, lists and the editor frame, and lengths in the
// display unit the user chose.
#pragma once

#include <QString>

class UnitUtil {
public:
    // Inches to millimetres, rounded to 2 decimals.
    static double mm(double inches);
    // The exact decimal text of a value without trailing zeros ("10" for 10.0, "2.5" for 2.50).
    static QString decimal0(double value);

    // Millimetres to inches, rounded to 2 decimals.
    static double inch(double mm);
    // Rounded to 1 decimal first, then to the nearest integer (halves away from zero): 2.45 gives 3.
    static int round1(double value);

    // The display unit chosen in the settings, and its name ("mm" or "inch").
    static bool isInch();
    static QString localName();
    // A length in millimetres in the display unit: whole millimetres, or inches to 2 decimals.
    static double local(double mm);
    static QString localString(double mm);
    // "50*30mm", "1.97*1.18inch".
    static QString localSizeString(double width, double height);
    // Ten millimetres with the unit's name: "10mm" or "0.39inch".
    static QString localUnitString();
};
