// The editor's picture node: a picked or dropped image, with the two keys the editor carries for the host.
#pragma once

#include "ostrel/image_node.h"

class MvImageNode : public ImageNode {
public:
    // The picture is never drawn reversed: `image.reverse` is ignored.
    MvImageNode(ImageNodeArgs image, std::optional<QSizeF> size, const LabelNodeArgs &args, bool isRemoveWhite = false,
                std::optional<QString> materialLink = std::nullopt);

    // Throws JsonTypeError without "content", "ratio_box", "allow_resize" or "allow_move", or on a value of
    // the wrong kind. Records of version 3 or older with a minimum effect value of exactly 201 read 0.
    static std::shared_ptr<MvImageNode> fromJson(const nlohmann::ordered_json &record);
    // The picture keys image and material records share: "type", "content" (required), "fill",
    // "background_color", "network_content"; the common keys with "ratio_box" (required).
    static ImageNodeArgs readPicture(const nlohmann::ordered_json &record, LabelNodeArgs &common);

    // Through the editor controller: placed at the paste offset and named "<label>-<Copy>" made unique
    // (unnamed: the translated "new_image"); otherwise at the given offset or 10 points further.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // The image record followed by "is_remove_white" and "material_link".
    nlohmann::ordered_json toJson() const override;

    // Carried for the host: read, copied and written back, never acted on.
    bool isRemoveWhite;
    std::optional<QString> materialLink;
};
