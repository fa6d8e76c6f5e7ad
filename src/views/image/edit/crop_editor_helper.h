// Cuts and turns every frame of an image as the crop editor left it.
#pragma once

#include "views/image/edit/image_edit_info.h"

#include <QByteArray>
#include <QRectF>

#include <optional>

// What the cropper shows when Finish is pressed.
struct ImageCropperState {
    // The bytes the cropper was given; the rectangle below is in pixels of their upright frames.
    QByteArray data;
    QRectF cropRect;
    // The crop area on screen is not the whole image.
    bool cropChanged = false;
    // Clockwise radians, 0 <= r < 2 pi.
    double rotation = 0;
};

class CropEditorHelper {
public:
    // None when the image does not decode or cannot be encoded again.
    static std::optional<ImageEditInfo> cropImageFromEditor(const ImageCropperState &state);
};
