/*
 * Reads picture records into nodes, copies them and writes them back with two extra keys.
 * readPicture handles the keys that material records share, and fromJson adds the clip, effect and
 * editor keys on top. Missing optional keys fall back to fixed defaults, while a missing required
 * one throws.
 */
#include "label_document/nodes/mv_image_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/mv_node_helpers.h"

#include <nlohmann/json.hpp>

using Util = LabelJsonUtil;

// The base class is built from the result of a lambda that clears reverse first, so the flag is
// already off when ImageNode sees the arguments.
MvImageNode::MvImageNode(ImageNodeArgs image, std::optional<QSizeF> size, const LabelNodeArgs &args,
                         bool isRemoveWhite, std::optional<QString> materialLink)
    : ImageNode([&image] { image.reverse = false; return image; }(), size, args), isRemoveWhite(isRemoveWhite),
      materialLink(std::move(materialLink))
{
}

// Returns the picture and overwrites common as a second result, so anything set in common
// beforehand is lost.
ImageNodeArgs MvImageNode::readPicture(const nlohmann::ordered_json &record, LabelNodeArgs &common)
{
    common = MvNodeHelpers::readCommonArgs(record);
    common.ratioBox = Util::required(Util::readBool(record, "ratio_box"), "ratio_box");
    ImageNodeArgs image;
    image.imageType = Util::readEnum<NodeImageType>(Util::readText(record, "type")).value_or(NodeImageType::binary);
    image.content = Util::required(Util::readBytes(record, "content"), "content");
    image.fill = Util::readEnum<ImageFill>(Util::readText(record, "fill")).value_or(ImageFill::full);
    // Tests that a number is present, not its value, so a stored colour of 0 is still read.
    // Without one, the default of ImageNodeArgs stays.
    if (Util::readInt(record, "background_color"))
        image.backgroundColor = Util::readColor(record, std::nullopt, "background_color");
    image.networkContent = Util::readBytes(record, "network_content");
    return image;
}

std::shared_ptr<MvImageNode> MvImageNode::fromJson(const nlohmann::ordered_json &record)
{
    // Records of version 3 and older stored 201 as the lower bound by mistake; it meant no bound.
    constexpr double kLegacyMinimum = 201.0;
    constexpr int kLastLegacyVersion = 3;

    LabelNodeArgs common;
    // Must run before the node is made below, because it also fills common.
    ImageNodeArgs image = readPicture(record, common);
    image.clipContent = Util::readBytes(record, "clip_content");
    image.effectContent = Util::readBytes(record, "effect_content");
    image.effectType = Util::readEnum<NodeImageEffectType>(Util::readText(record, "effect_type"))
                           .value_or(NodeImageEffectType::blackAndWhite);
    image.effectValue = Util::readReal(record, "effect_value").value_or(201.0);
    image.minEffectValue = Util::readReal(record, "min_effect_value").value_or(0.0);
    image.maxEffectValue = Util::readReal(record, "max_effect_value").value_or(255.0);
    image.binaryPath = Util::readText(record, "binary_path");
    const std::optional<int> version = Util::readVersion(record);
    // The exact comparison works because 201 has an exact double form. Version 3 with a minimum of
    // 201 becomes 0, while version 4 with 201, or a record without a version, keeps it. The effect
    // value's own default of 201 is not touched.
    if (version && *version <= kLastLegacyVersion && image.minEffectValue == kLegacyMinimum)
        image.minEffectValue = 0.0;
    return std::make_shared<MvImageNode>(image, Util::readSize(record), common,
                                         Util::readBool(record, "is_remove_white").value_or(false),
                                         Util::readText(record, "material_link"));
}

std::shared_ptr<LabelCanvasNode> MvImageNode::copy(const NodeCopyArgs &args) const
{
    LabelNodeArgs common = MvNodeHelpers::copyCommonArgs(*this, args);
    common.ratioBox = ratioBoxSetting;
    // Only a copy made through the editor is renamed: the label "Logo" is passed on as "Logo-"
    // plus the translated copy word. Otherwise the label from copyCommonArgs stands.
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args))
        common.label = editor->getDefNodeLabel(NodeCode::image, label.value_or(osTr(QStringLiteral("new_image")))
                                                                    + QLatin1Char('-') + osTr(QStringLiteral("node_replica")));
    return std::make_shared<MvImageNode>(imageArgs(), size, common, isRemoveWhite, materialLink);
}

nlohmann::ordered_json MvImageNode::toJson() const
{
    // The base record comes first and the ordered JSON type keeps insertion order, so the two
    // editor keys land at the end.
    nlohmann::ordered_json json = ImageNode::toJson();
    json["is_remove_white"] = isRemoveWhite;
    json["material_link"] = Util::textOrNull(materialLink);
    return json;
}
