#include "print/image_cut.h"

#include <QTransform>

#include <cmath>
#include <numbers>

QRect ImageCut::truncated(const QRectF &rect)
{
    const int left = int(rect.left()), top = int(rect.top());
    return QRect(left, top, int(rect.right() - rect.left()), int(rect.bottom() - rect.top()));
}

bool ImageCut::cutAndTurn(AnimatedImage &image, const std::optional<QRect> &cut, double degrees)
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

double ImageCut::quarterTurnDegrees(double radians)
{
    return std::trunc(radians / (std::numbers::pi / 2)) * 90;
}

QByteArray ImageCut::cropImageData(const QRectF &rect, const QByteArray &bytes, bool rotate, bool crop, double angle)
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
