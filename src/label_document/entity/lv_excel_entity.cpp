/*
 * Turns a label's bound columns into JSON and back, and compares two sets of them. Reading goes
 * through the header list element by element, so one bad header throws and no entity comes back,
 * while a missing file name just stays empty.
 */
#include "label_document/entity/lv_excel_entity.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LvExcelHeader LvExcelHeader::fromJson(const nlohmann::ordered_json &json)
{
    const auto columnIdx = LabelJsonUtil::readInt(json, "column_idx");
    if (!columnIdx)
        throw JsonTypeError("\"column_idx\": expected an integer, found nothing");
    const auto header = LabelJsonUtil::readText(json, "header");
    if (!header)
        throw JsonTypeError("\"header\": expected a text, found nothing");
    return {*columnIdx, *header, LabelJsonUtil::readText(json, "variable")};
}

nlohmann::ordered_json LvExcelHeader::toJson() const
{
    nlohmann::ordered_json json;
    json["column_idx"] = columnIdx;
    json["header"] = header.toStdString();
    // A column that feeds nothing is written as an explicit null, so the key is still there.
    json["variable"] = variable ? nlohmann::ordered_json(variable->toStdString()) : nlohmann::ordered_json();
    return json;
}

bool LvExcelEntity::operator==(const LvExcelEntity &other) const
{
    // The sizes must match first, because the containment test alone would accept {A} against {A,
    // B}. The order of the headers does not count.
    if (fileName != other.fileName || headers.size() != other.headers.size())
        return false;
    return std::all_of(headers.begin(), headers.end(),
                       [&](const LvExcelHeader &header) { return other.headers.contains(header); });
}

std::shared_ptr<LvExcelEntity> LvExcelEntity::fromJson(const nlohmann::ordered_json &json)
{
    auto entity = std::make_shared<LvExcelEntity>();
    entity->fileName = LabelJsonUtil::readText(json, "file_name").value_or(QString());
    const auto headers = json.find("headers");
    // A missing key or a value that is not an array leaves the list empty.
    if (headers != json.end() && headers->is_array()) {
        for (const auto &element : *headers)
            entity->headers.append(LvExcelHeader::fromJson(element));
    }
    return entity;
}

nlohmann::ordered_json LvExcelEntity::toJson() const
{
    nlohmann::ordered_json json;
    json["file_name"] = fileName.toStdString();
    // Set up as an array at once, so an entity without headers writes [] and not null.
    json["headers"] = nlohmann::ordered_json::array();
    for (const auto &header : headers)
        json["headers"].push_back(header.toJson());
    return json;
}
