#include "ostrel/template_schema.h"

#include <nlohmann/json.hpp>

// The image entity is built with the image nodes; until it is part of the library a schema cannot hold
// a picture and writes none.
#if __has_include("ostrel/lv_image.h")
#include "ostrel/lv_image.h"
#define TAGWELL_HAS_LV_IMAGE 1
#endif

using Json = nlohmann::ordered_json;

Json TemplateSchema::toJson() const
{
    Json json = Json::object();
    json["size"] = {{"width", size.width()}, {"height", size.height()}};
    json["scale"] = scale;
    json["circular"] = circular;
    json["quarter_turns"] = quarterTurns;
#ifdef TAGWELL_HAS_LV_IMAGE
    json["background_image"] = backgroundImage ? Json(backgroundImage->toJson()) : Json(nullptr);
#else
    json["background_image"] = nullptr;
#endif
    json["background_color"] = static_cast<std::uint32_t>(backgroundColor.rgba());
    json["version"] = version ? Json(version->toStdString()) : Json(nullptr);
    json["device"] = enumName(device.value_or(TargetPlatform::windows)).toStdString();
    return json;
}
