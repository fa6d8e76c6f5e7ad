#include "ostrel/template_schema.h"

#include "ostrel/lv_image.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

Json TemplateSchema::toJson() const
{
    Json json = Json::object();
    json["size"] = {{"width", size.width()}, {"height", size.height()}};
    json["scale"] = scale;
    json["circular"] = circular;
    json["quarter_turns"] = quarterTurns;
    json["background_image"] = backgroundImage ? backgroundImage->toJson() : Json(nullptr);
    json["background_color"] = static_cast<std::uint32_t>(backgroundColor.rgba());
    json["version"] = version ? Json(version->toStdString()) : Json(nullptr);
    json["device"] = enumName(device.value_or(TargetPlatform::windows)).toStdString();
    return json;
}
