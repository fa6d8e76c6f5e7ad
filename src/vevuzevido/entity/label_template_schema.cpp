/*
 * Turns a label's settings from JSON into a LabelTemplateSchema and back. While reading, several
 * optional fields are tested for their kind first and keep a default or stay unset when it does
 * not fit. A background picture goes through normalizeImageRecord, so the record held in memory
 * already has the layout that toJson writes out, and copies can share it because it is const.
 * imageRecordBytes picks the picture's bytes out of such a record by the same split into byte
 * kinds and others.
 */
#include "vevuzevido/entity/label_template_schema.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace label_template_schema_detail {

// Decides which key holds the picture's base64 bytes: "data" for these two kinds, "img_bytes" for
// the others. Writing and decoding a record both rely on this split.
bool isByteKind(const std::string &type)
{
    return type == "bytes" || type == "svgBytes";
}

// The image kinds a record may name; anything else reads as "network".
const char *const kImageKinds[] = {"network", "bytes", "file", "svgString", "svgNetwork", "svgBytes", "svgFile"};

} // namespace label_template_schema_detail

using namespace label_template_schema_detail;

// Builds a fresh record instead of editing the given one: keys not named here are dropped, and
// because ordered_json keeps insertion order, the sequence of the assignments is the written key
// order.
Json LabelTemplateSchema::normalizeImageRecord(const Json &record)
{
    std::string type = LabelJsonUtil::readText(record, "type").value_or(QStringLiteral("network")).toStdString();
    if (std::find(std::begin(kImageKinds), std::end(kImageKinds), type) == std::end(kImageKinds))
        type = "network";
    // A record without a scale is refused, whereas a missing type becomes "network" and missing
    // data an empty text.
    const auto scale = LabelJsonUtil::readReal(record, "scale");
    if (!scale)
        throw JsonTypeError("\"scale\": expected a real, found nothing");

    Json out;
    out["data"] = LabelJsonUtil::readText(record, "data").value_or(QString()).toStdString();
    out["scale"] = *scale;
    out["svg_size"] = LabelJsonUtil::readMap(record, "svg_size") ? LabelJsonUtil::sizeToJson(
                                                                        LabelJsonUtil::readSize(record, "svg_size"))
                                                                  : Json();
    out["type"] = type;
    // One header value that is not text, as in {"n": 5}, rejects the whole record. Without a
    // header map null is written, which stays distinct from an empty map.
    if (const Json *headers = LabelJsonUtil::readMap(record, "headers")) {
        Json copy = Json::object();
        for (const auto &[key, value] : headers->items()) {
            if (!value.is_string())
                throw JsonTypeError("\"headers\": expected text values, found " + value.dump());
            copy[key] = value;
        }
        out["headers"] = copy;
    } else {
        out["headers"] = nullptr;
    }
    const auto cached = LabelJsonUtil::readText(record, "img_bytes");
    // A byte kind already has its picture in "data", so a second copy is dropped: with both keys
    // filled, "bytes" keeps only "data", while "network" keeps both.
    out["img_bytes"] = cached && !isByteKind(type) ? Json(cached->toStdString()) : Json();
    out["name"] = LabelJsonUtil::textOrNull(LabelJsonUtil::readText(record, "name"));
    out["path"] = LabelJsonUtil::textOrNull(LabelJsonUtil::readText(record, "path"));
    return out;
}

QByteArray LabelTemplateSchema::imageRecordBytes(const Json &record)
{
    // The fallback covers a missing key only; a "type" that is present but not text makes value()
    // throw. Without a type, "img_bytes" is read.
    const auto type = record.value("type", std::string());
    const char *key = isByteKind(type) ? "data" : "img_bytes";
    const auto it = record.find(key);
    // The null that normalizeImageRecord writes when there are no cached bytes ends here as an
    // empty array.
    if (it == record.end() || !it->is_string())
        return {};
    return QByteArray::fromBase64(QByteArray::fromStdString(it->get<std::string>()));
}

LabelTemplateSchema LabelTemplateSchema::fromJson(const Json &json)
{
    LabelTemplateSchema schema;
    schema.size = LabelJsonUtil::readSize(json);
    schema.scale = LabelJsonUtil::readReal(json, "scale").value_or(1.0);
    // The kind is tested before get(), which would throw on a mismatch: "circular": 1 reads as
    // false, and "quarter_turns": 1.0 reads as 0 because a float does not count as an integer.
    const auto circular = json.find("circular");
    schema.circular = circular != json.end() && circular->is_boolean() && circular->get<bool>();
    const auto quarterTurns = json.find("quarter_turns");
    schema.quarterTurns = quarterTurns != json.end() && quarterTurns->is_number_integer() ? quarterTurns->get<int>() : 0;
    const auto image = json.find("background_image");
    if (image != json.end() && image->is_object())
        schema.backgroundImageRecord = std::make_shared<const Json>(normalizeImageRecord(*image));
    const auto color = json.find("background_color");
    if (color != json.end() && color->is_number_integer())
        schema.backgroundColor = LabelJsonUtil::readColor(json, std::nullopt, "background_color");
    schema.version = LabelJsonUtil::readText(json, "version");
    schema.device = LabelJsonUtil::readDevice(json);
    const auto columnCount = json.find("column_count");
    if (columnCount != json.end() && columnCount->is_number_integer())
        schema.columnCount = columnCount->get<int>();
    // Only a floating-point number counts: 2.5 is read, a whole 2 leaves the spacing unset. toJson
    // stores a double, so two millimetres are written as 2.0 and read back.
    const auto columnSpacing = json.find("column_spacing");
    if (columnSpacing != json.end() && columnSpacing->is_number_float())
        schema.columnSpacing = columnSpacing->get<double>();
    schema.templateShapeId = LabelJsonUtil::readText(json, "template_shape_id");
    schema.title = LabelJsonUtil::readText(json, "title");
    const auto links = json.find("variable_links");
    if (links != json.end() && links->is_array()) {
        for (const auto &link : *links)
            schema.variableLinks.append(LvVariableLink::fromJson(link));
    }
    const auto excel = json.find("excel");
    if (excel != json.end() && excel->is_object())
        schema.excel = LvExcelEntity::fromJson(*excel);
    return schema;
}

Json LabelTemplateSchema::toJson() const
{
    // The base class writes its keys first. Assigning an existing key keeps its place and a new
    // key goes to the end, so reordering these statements changes the written document.
    Json json = TemplateSchema::toJson();
    if (backgroundImageRecord)
        json["background_image"] = *backgroundImageRecord;
    // Unset values are written as null rather than left out; fromJson's number tests fail on null
    // and leave them unset again.
    json["column_count"] = columnCount ? Json(*columnCount) : Json();
    json["column_spacing"] = columnSpacing ? Json(*columnSpacing) : Json();
    json["template_shape_id"] = LabelJsonUtil::textOrNull(templateShapeId);
    json["title"] = LabelJsonUtil::textOrNull(title);
    // Set before the loop so that a schema without links still writes an empty list.
    json["variable_links"] = Json::array();
    for (const auto &link : variableLinks)
        json["variable_links"].push_back(link->toJson());
    json["excel"] = excel ? excel->toJson() : Json();
    return json;
}
