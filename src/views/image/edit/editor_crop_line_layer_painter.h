// The crop layer of the grid-split editor: the crop area's outline and the dashed lines it will be cut along.
#pragma once

#include "views/image/edit/editor_crop_layer_painter.h"

class EditorCropLineLayerPainter : public EditorCropLayerPainter {
public:
    EditorCropLineLayerPainter(int horizontalLines, int verticalLines)
        : horizontalLines(horizontalLines), verticalLines(verticalLines)
    {
    }

    int horizontalLines;
    int verticalLines;
    double dashLength = 4;
    double dashGap = 2;

protected:
    // Drawn whether or not a pointer is down: they show where the pieces will be.
    void paintLines(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const override;
};
