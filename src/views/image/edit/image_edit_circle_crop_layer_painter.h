// The crop layer of round pictures (profile pictures): only the disc inscribed in the crop area stays clear.
#pragma once

#include "views/image/edit/editor_crop_layer_painter.h"

class ImageEditCircleCropLayerPainter : public EditorCropLayerPainter {
protected:
    void paintMask(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const override;
    void paintLines(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const override;
};
