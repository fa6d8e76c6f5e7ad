// The cropper's standard crop layer: the mask outside the crop area, guide lines while a pointer is down and
// the corner handles. Subclasses replace single steps.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

class QPainter;

// How the cropper wants its layer drawn.
struct CropLayerStyle {
    static constexpr QRgb kAccentBlue = 0xFF3370FF;

    QColor maskColor = QColor(0, 0, 0, 77);   // black at 30 %
    QColor cornerColor = QColor::fromRgba(kAccentBlue);
    QSizeF cornerSize{30, 5};
    QColor lineColor = QColor(255, 255, 255, 200);
    double lineHeight = 0.6;
};

// Where things are on the cropper, in its own pixels.
struct CropLayerGeometry {
    QRectF viewRect;
    QRectF cropRect;
    bool pointerDown = false;
};

class EditorCropLayerPainter {
public:
    virtual ~EditorCropLayerPainter() = default;

    void paint(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const;

protected:
    virtual void paintMask(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const;
    // Lines at the thirds of the crop area, shown while the user drags.
    virtual void paintLines(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const;
    virtual void paintCorners(QPainter &painter, const CropLayerStyle &style, const CropLayerGeometry &geometry) const;
};
