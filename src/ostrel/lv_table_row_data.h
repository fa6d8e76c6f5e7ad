// One table row: its height and its cells from left to right.
#pragma once

#include "ostrel/lv_table_row_child_data.h"

#include <vector>

class LvTableRowData {
public:
    LvTableRowData(double height, std::vector<LvTableRowChildData> children = {})
        : height(height), children(std::move(children))
    {
    }

    double height;
    std::vector<LvTableRowChildData> children;

    // "height" is required; "children" that is missing or not a list gives no cells, and each element
    // must be a cell map. Throws JsonTypeError otherwise.
    static LvTableRowData fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
    // Same height, a copy of every cell (each with a new view key).
    LvTableRowData copy() const { return *this; }
};
