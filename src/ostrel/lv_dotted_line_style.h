// A dash pattern of lines, shape outlines and table borders: a dash, then dots, each followed by a gap.
#pragma once

#include <nlohmann/json_fwd.hpp>

class LvDottedLineStyle {
public:
    double dottedSpan = 6.0;
    double dottedStep = 9.0;
    int dottedPointCount = 0;
    double dottedPointWidth = 0.0;

    // Length of one repetition: dash, gap, then count x (dot, gap).
    double period() const;

    // Throws JsonTypeError on a value of the wrong JSON type (an integer for a real,
    // a real for the count); missing keys keep the defaults.
    static LvDottedLineStyle fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // Presets scaled by a stroke width (raised to at least 1).
    static LvDottedLineStyle dotted(double scale);
    static LvDottedLineStyle continuousPoint(double scale);
    static LvDottedLineStyle onePoint(double scale);
    static LvDottedLineStyle twoPoint(double scale);

    bool operator==(const LvDottedLineStyle &) const = default;
};
