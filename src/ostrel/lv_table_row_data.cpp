/*
 * Converts a table row to and from JSON, handing each cell to LvTableRowChildData in list order,
 * so that toJson writes the shape fromJson reads.
 */
#include "ostrel/lv_table_row_data.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LvTableRowData LvTableRowData::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        throw JsonTypeError("table row: expected a map");
    const double height = LabelJsonUtil::required(LabelJsonUtil::readReal(json, "height"), "height");
    std::vector<LvTableRowChildData> cells;
    if (const auto it = json.find("children"); it != json.end() && it->is_array()) {
        cells.reserve(it->size());
        for (const auto &cell : *it)
            cells.push_back(LvTableRowChildData::fromJson(cell));
    }
    return LvTableRowData(height, std::move(cells));
}

nlohmann::ordered_json LvTableRowData::toJson() const
{
    nlohmann::ordered_json json;
    json["height"] = height;
    // Written even for a row without cells, so a row read without "children" is saved with an
    // empty list.
    auto &cells = json["children"] = nlohmann::ordered_json::array();
    for (const auto &cell : children)
        cells.push_back(cell.toJson());
    return json;
}
