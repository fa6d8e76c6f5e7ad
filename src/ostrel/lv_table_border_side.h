// One segment of a table border line, one cell edge long: colour, width, line type and whether it shows.
#pragma once

#include "ostrel/lv_dotted_line_style.h"
#include "ostrel/lv_enums.h"

#include <QColor>
#include <QHash>
#include <QPen>

#include <nlohmann/json_fwd.hpp>

class LvTableBorderSide {
public:
    LvTableBorderSide(QColor color = QColor::fromRgba(0xFF000000), double width = 1.0,
                      LvLineType type = LvLineType::solidLine, bool draw = true);

    QColor color;
    double width;
    LvLineType type;
    bool draw;

    // Missing keys take the defaults above; an unknown "type" name reads as solidLine. Throws
    // JsonTypeError on a value of the wrong JSON type.
    static LvTableBorderSide fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    LvTableBorderSide copy() const { return *this; }

    // The stroke of the side; a hidden side strokes nothing (transparent, width 0).
    QPen toPaint() const;

    LvDottedLineStyle dottedLineStyle() const;
    LvDottedLineStyle dottedLinePointStyle() const;
    LvDottedLineStyle dottedLineOnePointStyle() const;
    LvDottedLineStyle dottedLineTwoPointStyle() const;
    // The pattern of the side's line type; none for a solid line.
    std::optional<LvDottedLineStyle> dottedStyle() const;

    bool operator==(const LvTableBorderSide &other) const;
};

size_t qHash(const LvTableBorderSide &side, size_t seed = 0);
