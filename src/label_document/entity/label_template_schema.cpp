/*
 * Reads a label's settings from JSON and writes them back. The reader tests the kind of most
 * optional members itself and passes over a wrong one, leaving the default; members read through
 * LabelJsonUtil follow that helper's rules, and its exceptions pass through. Sizes and scale are
 * checked for meaning as well. The writer extends the base class's record with the members this
 * class adds.
 */
#include "label_document/entity/label_template_schema.h"

#include "ostrel/label_json_util.h"
#include "ostrel/lv_image.h"

#include <nlohmann/json.hpp>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

// A value the document cannot mean is read as its default, and named.
double meaningful(double value, bool positive, double fallback, const char *key, QStringList *refused)
{
    // isfinite turns away NaN and the infinities, which a comparison alone would not do for
    // +infinity. A size side of 0 passes while a scale of 0 does not: a scale of -2 reads as 1 and
    // reports "schema scale -2 is refused: it must be a finite number above 0".
    if (std::isfinite(value) && (positive ? value > 0 : value >= 0))
        return value;
    if (refused)
        refused->append(QStringLiteral("schema %1 %2 is refused: it must be a finite number%3")
                            .arg(QLatin1String(key))
                            .arg(value)
                            .arg(positive ? QStringLiteral(" above 0") : QStringLiteral(", 0 or more")));
    return fallback;
}

} // namespace

LabelTemplateSchema LabelTemplateSchema::fromJson(const Json &json, QStringList *refused)
{
    LabelTemplateSchema schema;
    const QSizeF size = LabelJsonUtil::readSize(json);
    // What readSize gives for sides that are not there.
    const QSizeF absent = LabelJsonUtil::readSize(Json{{"size", Json::object()}});
    // Each side is judged alone, so a negative width takes the absent width while a good height
    // stays.
    schema.size = QSizeF(meaningful(size.width(), false, absent.width(), "size.width", refused),
                         meaningful(size.height(), false, absent.height(), "size.height", refused));
    // A missing scale becomes 1.0 before the check, so only a value that is really there can be
    // reported.
    schema.scale = meaningful(LabelJsonUtil::readReal(json, "scale").value_or(1.0), true, 1.0, "scale", refused);
    const auto circular = json.find("circular");
    schema.circular = circular != json.end() && circular->is_boolean() && circular->get<bool>();
    const auto quarterTurns = json.find("quarter_turns");
    // Only a JSON integer counts; a number written as 1.0 reads as 0 turns.
    schema.quarterTurns = quarterTurns != json.end() && quarterTurns->is_number_integer() ? quarterTurns->get<int>() : 0;
    const auto image = json.find("background_image");
    if (image != json.end() && image->is_object())
        schema.backgroundImage = std::make_shared<LvImage>(LvImage::fromJson(*image));
    const auto color = json.find("background_color");
    // A colour of another kind never reaches readColor, and the schema keeps its default
    // background.
    if (color != json.end() && color->is_number_integer())
        schema.backgroundColor = LabelJsonUtil::readColor(json, std::nullopt, "background_color");
    schema.version = LabelJsonUtil::readText(json, "version");
    schema.device = LabelJsonUtil::readDevice(json);
    const auto columnCount = json.find("column_count");
    if (columnCount != json.end() && columnCount->is_number_integer())
        schema.columnCount = columnCount->get<int>();
    const auto columnSpacing = json.find("column_spacing");
    if (columnSpacing != json.end() && columnSpacing->is_number_float())
        schema.columnSpacing = columnSpacing->get<double>();
    schema.templateShapeId = LabelJsonUtil::readText(json, "template_shape_id");
    schema.title = LabelJsonUtil::readText(json, "title");
    const auto links = json.find("variable_links");
    if (links != json.end() && links->is_array()) {
        // Entries are not tested for their kind here, so an exception from one link ends the whole
        // read.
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
    Json json = TemplateSchema::toJson();
    // An unset option is written as null rather than left out. The reader's kind tests take null
    // as absent, so the option is unset again after a round trip.
    json["column_count"] = columnCount ? Json(*columnCount) : Json();
    json["column_spacing"] = columnSpacing ? Json(*columnSpacing) : Json();
    json["template_shape_id"] = LabelJsonUtil::textOrNull(templateShapeId);
    json["title"] = LabelJsonUtil::textOrNull(title);
    // Set to a list first, so that a schema without links writes [] and not a missing key.
    json["variable_links"] = Json::array();
    for (const auto &link : variableLinks)
        json["variable_links"].push_back(link->toJson());
    json["excel"] = excel ? excel->toJson() : Json();
    return json;
}
