// The answer of an image-editing dialog: the edited image and how it was cut and turned, so the same
// edit can be applied to other pages.
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QRectF>

class ImageEditInfo {
public:
    // PNG, or GIF when the source had several frames.
    QByteArray data;
    // In pixels of the source image, before turning.
    QRectF cropRect;
    bool needCrop = false;
    bool hasRotateAngle = false;
    // Clockwise degrees: 0, 90, 180 or 270.
    double rotateAngle = 0;
    int horizontalLines = 0;
    int verticalLines = 0;
    bool applyToAll = false;
};

Q_DECLARE_METATYPE(ImageEditInfo)
