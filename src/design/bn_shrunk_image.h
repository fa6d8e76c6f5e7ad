// A picture drawn smaller than it is, shrunk by averaging the pixels each screen pixel covers, so that a
// line one pixel thin in the picture still shows (sampling would step over it).
#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

class BNShrunkImage {
public:
    BNShrunkImage() = default;
    explicit BNShrunkImage(QImage image) : image_(std::move(image)) {}

    const QImage &image() const { return image_; }
    bool isNull() const { return image_.isNull(); }

    // Draws the picture into target (in the painter's coordinates); smaller than the picture on the device,
    // it draws the averaged picture of the device size, kept until the size changes.
    void draw(QPainter &painter, const QRectF &target) const;

private:
    QImage image_;
    mutable QImage shrunk_;
};
