// The label's display unit (millimetre or inch) with the number-box steps and precision it implies.
#pragma once

#include <QString>

enum class MvUnitType { mm, inch };

// The unit's name, also the text shown after numbers: "mm" or "inch".
QString mvUnitTypeName(MvUnitType type);

struct LabelUnit {
    MvUnitType type;
    double smallChange;
    double largeChange;
    // Digits after the point that number boxes show and accept.
    int precision;

    QString name() const { return mvUnitTypeName(type); }

    static const LabelUnit mm;
    static const LabelUnit inch;
    static const LabelUnit &fromType(MvUnitType type);

    bool operator==(const LabelUnit &other) const = default;
};
