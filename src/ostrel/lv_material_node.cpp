/*
 * Builds an image node under the node code from the material arguments and adds the catalogue
 * position to its JSON.
 */
#include "ostrel/lv_material_node.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LvMaterialNode::LvMaterialNode(const ImageNodeArgs &image, const MaterialNodeArgs &material,
                               std::optional<QSizeF> size, const LabelNodeArgs &args)
    : ImageNode(material.code, image, size, args), groupName(material.groupName), groupIndex(material.groupIndex),
      index(material.index)
{
}

nlohmann::ordered_json LvMaterialNode::toJson() const
{
    // Starts from the base record; ordered_json keeps insertion order, so these keys follow the
    // image's.
    nlohmann::ordered_json json = ImageNode::toJson();
    json["group_name"] = LabelJsonUtil::textOrNull(groupName);
    json["group_index"] = groupIndex;
    json["index"] = index;
    return json;
}
