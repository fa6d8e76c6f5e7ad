/*
 * Turns the cropper's final state into a new encoded image plus a record of the edit, giving up
 * with no result as soon as a step fails.
 */
#include "views/image/edit/crop_editor_helper.h"

#include "print/image_cut.h"

#include <cmath>
#include <numbers>

namespace {

bool isWholeTurns(double radians)
{
    return std::fmod(radians, 2 * std::numbers::pi) == 0;
}

} // namespace

std::optional<ImageEditInfo> CropEditorHelper::cropImageFromEditor(const ImageCropperState &state)
{
    auto image = AnimatedImageCodec::decode(state.data);
    if (!image)
        return std::nullopt;
    const bool turned = !isWholeTurns(state.rotation);
    const double degrees = turned ? ImageCut::quarterTurnDegrees(state.rotation) : 0;
    // An untouched crop area passes no rectangle at all, so only the turn applies.
    const std::optional<QRect> cut =
        state.cropChanged ? std::optional(ImageCut::truncated(state.cropRect)) : std::nullopt;
    if (cut && cut->isEmpty())
        return std::nullopt;
    if (!ImageCut::cutAndTurn(*image, cut, degrees))
        return std::nullopt;
    const auto bytes = AnimatedImageCodec::encode(*image);
    if (!bytes)
        return std::nullopt;
    ImageEditInfo info;
    info.data = *bytes;
    // The record keeps the rectangle as the cropper gave it, not the truncated one used for
    // cutting.
    info.cropRect = state.cropRect;
    info.needCrop = state.cropChanged;
    info.hasRotateAngle = turned;
    info.rotateAngle = ImageCut::quarterTurnDegrees(state.rotation);
    return info;
}
