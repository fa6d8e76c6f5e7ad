// What an image-editing dialog is asked to edit: the crop shape, an optional fixed aspect ratio and the image.
#pragma once

#include <QByteArray>
#include <QMetaType>

#include <optional>

class ImageEditBean {
public:
    static constexpr int kRectangle = 0;
    // A circle inscribed in the crop area; the image itself is still cut square.
    static constexpr int kCircle = 1;

    int type = kRectangle;
    // Width / height of the crop area; none lets the user draw any shape.
    std::optional<double> aspectRatio;
    QByteArray data;
};

Q_DECLARE_METATYPE(ImageEditBean)
