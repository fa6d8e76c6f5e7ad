// Cuts and turns every frame of an encoded image: the crop editor's result and a stored crop applied to
// other images (the pages of a PDF job) share these steps.
#pragma once

#include "print/animated_image_codec.h"

#include <QByteArray>
#include <QRect>
#include <QRectF>

#include <optional>

class ImageCut {
public:
    // Never fails: an undecodable image, a crop rectangle outside it, or nothing to do give back bytes.
    // Plain values only, so a background worker can run it.
    static QByteArray cropImageData(const QRectF &rect, const QByteArray &bytes, bool rotate, bool crop, double angle);
    // Clockwise degrees of whole quarter turns in a rotation of radians.
    static double quarterTurnDegrees(double radians);
    // Whole pixels, truncated, as the cut the user drew.
    static QRect truncated(const QRectF &rect);
    // Cuts, then turns by clockwise degrees, every frame; false when a frame came out without pixels.
    static bool cutAndTurn(AnimatedImage &image, const std::optional<QRect> &cut, double degrees);
};
