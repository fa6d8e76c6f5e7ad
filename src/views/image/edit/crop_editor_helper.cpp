#include "views/image/edit/crop_editor_helper.h"

#include "views/image/edit/animated_image_codec.h"

#include <QTransform>

#include <cmath>
#include <numbers>

namespace {

// Whole pixels, truncated, as the cut the user drew.
QRect truncated(const QRectF &rect)
{
    const int left = int(rect.left()), top = int(rect.top());
    return QRect(left, top, int(rect.right() - rect.left()), int(rect.bottom() - rect.top()));
}

// False when a frame came out without pixels.
bool cutAndTurn(AnimatedImage &image, const std::optional<QRect> &cut, double degrees)
{
    for (auto &frame : image.frames) {
        if (cut)
            frame.image = frame.image.copy(*cut);
        if (degrees != 0)
            frame.image = frame.image.transformed(QTransform().rotate(degrees));
        if (frame.image.isNull())
            return false;
    }
    return true;
}

bool isWholeTurns(double radians)
{
    return std::fmod(radians, 2 * std::numbers::pi) == 0;
}

} // namespace

double CropEditorHelper::quarterTurnDegrees(double radians)
{
    return std::trunc(radians / (std::numbers::pi / 2)) * 90;
}

std::optional<ImageEditInfo> CropEditorHelper::cropImageFromEditor(const ImageCropperState &state)
{
    auto image = AnimatedImageCodec::decode(state.data);
    if (!image)
        return std::nullopt;
    const bool turned = !isWholeTurns(state.rotation);
    const double degrees = turned ? quarterTurnDegrees(state.rotation) : 0;
    const std::optional<QRect> cut = state.cropChanged ? std::optional(truncated(state.cropRect)) : std::nullopt;
    if (cut && cut->isEmpty())
        return std::nullopt;
    if (!cutAndTurn(*image, cut, degrees))
        return std::nullopt;
    const auto bytes = AnimatedImageCodec::encode(*image);
    if (!bytes)
        return std::nullopt;
    ImageEditInfo info;
    info.data = *bytes;
    info.cropRect = state.cropRect;
    info.needCrop = state.cropChanged;
    info.hasRotateAngle = turned;
    info.rotateAngle = quarterTurnDegrees(state.rotation);
    return info;
}

QByteArray CropEditorHelper::cropImageData(const QRectF &rect, const QByteArray &bytes, bool rotate, bool crop,
                                           double angle)
{
    if (!rotate && !crop)
        return bytes;
    auto image = AnimatedImageCodec::decode(bytes);
    if (!image)
        return bytes;
    // Only a cut needs the rectangle: a turn alone applies to pages of any size.
    std::optional<QRect> cut;
    if (crop) {
        const QSize size = image->frames.first().image.size();
        if (rect.left() < 0 || rect.top() < 0 || rect.right() > size.width() || rect.bottom() > size.height())
            return bytes;
        cut = truncated(rect);
        if (cut->isEmpty())
            return bytes;
    }
    if (!cutAndTurn(*image, cut, rotate ? angle : 0))
        return bytes;
    return AnimatedImageCodec::encode(*image).value_or(bytes);
}
