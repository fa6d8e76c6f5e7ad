// The label image of a preview inside a pan-and-zoom viewer: turned clockwise by quarter turns, then
// flipped, fitted into its space and never enlarged; a round label is clipped to its circle.
#pragma once

#include "design/bn_shrunk_image.h"

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <optional>

class PreviewImageController;

class PreviewImageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int space = 15;
    static constexpr double wheelScaleFactor = 500;
    static constexpr int circleType = 1;

    PreviewImageBar(int type, const std::optional<QByteArray> &image, int quarterTurns, int mirror,
                    PreviewImageController *controller, QWidget *parent = nullptr);

    // Turned clockwise first, then flipped about its centre: 1 left-right, 2 top-bottom.
    static QImage shown(const QImage &image, int quarterTurns, int mirror);
    // Where the image lies in the viewer's own area, before any zoom.
    static QRectF imageRect(const QSizeF &area, const QSize &image, int type);
    const QImage &image() const { return image_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QRectF viewerRect() const;

    int type_;
    QImage image_;
    BNShrunkImage shown_;
    QPointer<PreviewImageController> controller_;
    QPointF lastDrag_;
};
