/*
 * Reads and copies nodes for materials and symbols, one class serving both and telling them apart
 * by node code. The picture keys come from MvImageNode's reader, and the group and index keys are
 * added here. Every construction, from a record or a copy, passes through pictureOnly, which
 * decides what part of the image arguments survives.
 */
#include "label_document/nodes/mv_material_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/mv_node_helpers.h"
#include "label_document/nodes/mv_image_node.h"

using Util = LabelJsonUtil;

namespace mv_material_node_detail {

// Copies the listed fields into fresh arguments, so whatever is not named here, such as clip
// content and effect values, returns to its default. A new picture field must be added here or it
// is dropped without notice.
ImageNodeArgs pictureOnly(const ImageNodeArgs &given)
{
    ImageNodeArgs image;
    image.imageType = given.imageType;
    image.content = given.content;
    image.fill = given.fill;
    image.templateSize = given.templateSize;
    image.networkContent = given.networkContent;
    image.backgroundColor = given.backgroundColor;
    image.reverse = given.reverse;
    return image;
}

} // namespace mv_material_node_detail

MvMaterialNode::MvMaterialNode(const ImageNodeArgs &image, const MaterialNodeArgs &material, std::optional<QSizeF> size,
                               const LabelNodeArgs &args)
    : LvMaterialNode(mv_material_node_detail::pictureOnly(image), material, size, args)
{
}

std::shared_ptr<MvMaterialNode> MvMaterialNode::fromJson(const nlohmann::ordered_json &record)
{
    LabelNodeArgs common;
    ImageNodeArgs image = MvImageNode::readPicture(record, common);
    // Read here because the shared picture reader leaves reverse alone; image nodes always switch
    // it off, but materials honour it.
    image.reverse = Util::readBool(record, "reverse").value_or(false);
    MaterialNodeArgs material;
    // Only the exact text "symbol" gives a symbol; a missing or unknown code gives a material.
    material.code = Util::readText(record, "code") == QLatin1String("symbol") ? NodeCode::symbol : NodeCode::material;
    // An absent group reads as the empty name; a null one stays none, so the record reads back as written.
    const auto group = record.find("group_name");
    // Three cases: no key gives an empty name, null leaves the group name at its default, and a
    // text is taken as it is.
    if (group == record.end() || !group->is_null())
        material.groupName = Util::readText(record, "group_name").value_or(QString());
    material.groupIndex = int(Util::readInt(record, "group_index").value_or(0));
    material.index = int(Util::readInt(record, "index").value_or(0));
    return std::make_shared<MvMaterialNode>(image, material, Util::readSize(record), common);
}

std::shared_ptr<LabelCanvasNode> MvMaterialNode::copy(const NodeCopyArgs &args) const
{
    // Filled by position, so the order must follow the fields of MaterialNodeArgs. Passing code()
    // keeps a copied symbol a symbol.
    const MaterialNodeArgs material{groupName, groupIndex, index, code()};
    LabelNodeArgs common = MvNodeHelpers::copyCommonArgs(*this, args);
    common.ratioBox = ratioBoxSetting;
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args)) {
        // An unnamed node takes the translated word for its own kind, so a symbol is not labelled
        // as a material.
        const QString base = label.value_or(osTr(code() == NodeCode::material ? QStringLiteral("new_material")
                                                                               : QStringLiteral("new_symbol")));
        common.label = editor->getDefNodeLabel(code(), base + QLatin1Char('-') + osTr(QStringLiteral("node_replica")));
    }
    // The constructor keeps only the picture keys, so effect settings start over as for a new node.
    return std::make_shared<MvMaterialNode>(imageArgs(), material, size, common);
}
