// A clip-art or symbol picture from the host's catalogue: an image node that remembers where in the
// catalogue it came from.
#pragma once

#include "ostrel/image_node.h"

struct MaterialNodeArgs {
    std::optional<QString> groupName = std::nullopt;
    int groupIndex = 0;
    int index = 0;
    // material or symbol.
    NodeCode code = NodeCode::material;
};

class LvMaterialNode : public ImageNode {
public:
    LvMaterialNode(const ImageNodeArgs &image, const MaterialNodeArgs &material, std::optional<QSizeF> size,
                   const LabelNodeArgs &args);

    // The image record followed by "group_name", "group_index" and "index".
    nlohmann::ordered_json toJson() const override;

    std::optional<QString> groupName;
    int groupIndex;
    int index;
};
