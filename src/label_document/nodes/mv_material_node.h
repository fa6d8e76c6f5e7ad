// The editor's clip-art and symbol node: the catalogue picture's reader and copy rules.
#pragma once

#include "ostrel/lv_material_node.h"

class MvMaterialNode : public LvMaterialNode {
public:
    // Effect settings always start at the model's defaults; `image` supplies the picture keys only.
    MvMaterialNode(const ImageNodeArgs &image, const MaterialNodeArgs &material, std::optional<QSizeF> size,
                   const LabelNodeArgs &args);

    // "code" stays "symbol" when it says so and is "material" otherwise; effect keys are not read.
    // Throws JsonTypeError without "content", "ratio_box", "allow_resize" or "allow_move".
    static std::shared_ptr<MvMaterialNode> fromJson(const nlohmann::ordered_json &record);

    // Through the editor controller: placed at the paste offset and named "<label>-<Copy>" made unique
    // (unnamed: the translated "new_material" or "new_symbol"); otherwise at the given offset or 10
    // points further.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;
};
