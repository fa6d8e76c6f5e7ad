// The node the next click on the canvas creates, with the host-built content it may carry.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/entity/label_material_group.h"

#include <QSizeF>
#include <QString>

#include <optional>

// A choice in the material or symbol picker.
struct WillNewMaterial {
    LabelMaterialGroup group = {};
    int groupIndex = 0;
    LabelMaterialGroupChild child = {};
    int childIndex = 0;
};

// A new image node's content as the host prepared it from a picked file.
struct WillNewImage {
    NodeImageType nodeImageType = NodeImageType::binary;
    // Base64 of the file's bytes.
    QString imageData = {};
    // Base64 of the processed (black-and-white) picture.
    std::optional<QString> processedImageData = {};
    double effectValue = 201;
    NodeImageEffectType effectType = NodeImageEffectType::blackAndWhite;
    QString fileName = {};
    QString filePath = {};
    QSizeF nodeSize = {};
};

struct WillNewNodeInfo {
    NodeCode code = NodeCode::unknown;
    std::optional<WillNewMaterial> material = {};
    std::optional<WillNewImage> image = {};
    std::optional<LvShapeNodeType> shapeType = {};
};
