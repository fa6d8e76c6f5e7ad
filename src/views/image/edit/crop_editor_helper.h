// Cuts and turns every frame of an image as the crop editor left it, and applies a stored crop to other images.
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
    // Never fails: an undecodable image, a crop rectangle outside it, or nothing to do give back bytes.
    // Plain values only, so a background worker can run it.
    static QByteArray cropImageData(const QRectF &rect, const QByteArray &bytes, bool rotate, bool crop, double angle);
    // Clockwise degrees of whole quarter turns in a rotation of radians.
    static double quarterTurnDegrees(double radians);
};
