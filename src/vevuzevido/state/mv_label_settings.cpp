#include "vevuzevido/state/mv_label_settings.h"

#include "ostrel/label_json_util.h"
#include "ostrel/lv_image.h"
#include "vevuzevido/state/mivora_controller.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

MvLabelSettings MvLabelSettings::of(const MivoraController &controller)
{
    MvLabelSettings settings;
    settings.size = controller.canvasSize;
    settings.scale = controller.unitScale;
    settings.circular = controller.circular;
    settings.quarterTurns = controller.quarterTurns;
    settings.backgroundColor = controller.backgroundColor;
    settings.backgroundImage = controller.backgroundImage;
    settings.columnCount = controller.columnCount;
    settings.columnSpacing = controller.columnSpacing;
    settings.templateShapeId = controller.templateShapeId;
    settings.title = controller.title;
    return settings;
}

Json MvLabelSettings::toJson() const
{
    Json json = Json::object();
    json["width"] = size.width();
    json["height"] = size.height();
    json["scale"] = scale;
    json["circular"] = circular;
    json["quarter_turns"] = quarterTurns;
    json["background_color"] = backgroundColor ? Json(backgroundColor->rgba()) : Json();
    json["background_image"] = backgroundImage ? backgroundImage->toJson() : Json();
    json["column_count"] = columnCount;
    json["column_spacing"] = columnSpacing;
    json["template_shape_id"] = LabelJsonUtil::textOrNull(templateShapeId);
    json["title"] = LabelJsonUtil::textOrNull(title);
    return json;
}

MvLabelSettings MvLabelSettings::fromJson(const Json &json, const MvLabelSettings &current)
{
    const auto real = [&json](const char *key, double fallback) {
        const auto at = json.find(key);
        return at != json.end() && at->is_number() ? at->get<double>() : fallback;
    };
    MvLabelSettings settings;
    settings.size = QSizeF(real("width", current.size.width()), real("height", current.size.height()));
    settings.scale = real("scale", current.scale);
    settings.circular = json.value("circular", current.circular);
    settings.quarterTurns = json.value("quarter_turns", current.quarterTurns);
    const auto color = json.find("background_color");
    settings.backgroundColor = color != json.end() && color->is_number_unsigned()
                                   ? std::optional<QColor>(QColor::fromRgba(color->get<QRgb>()))
                                   : std::nullopt;
    const auto image = json.find("background_image");
    if (image != json.end() && image->is_object())
        settings.backgroundImage = std::make_shared<LvImage>(LvImage::fromJson(*image));
    if (samePicture(settings.backgroundImage, current.backgroundImage))
        settings.backgroundImage = current.backgroundImage;
    settings.columnCount = json.value("column_count", current.columnCount);
    settings.columnSpacing = real("column_spacing", current.columnSpacing);
    settings.templateShapeId = LabelJsonUtil::readText(json, "template_shape_id");
    settings.title = LabelJsonUtil::readText(json, "title");
    return settings;
}

void MvLabelSettings::applyTo(MivoraController &controller) const
{
    controller.canvasSize = size;
    controller.unitScale = scale;
    controller.circular = circular;
    controller.quarterTurns = quarterTurns;
    controller.backgroundColor = backgroundColor;
    controller.backgroundImage = backgroundImage;
    controller.columnCount = columnCount;
    controller.columnSpacing = columnSpacing;
    controller.templateShapeId = templateShapeId;
    controller.title = title;
}

bool MvLabelSettings::samePicture(const std::shared_ptr<LvImage> &a, const std::shared_ptr<LvImage> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->isEqual(*b, true);
}
