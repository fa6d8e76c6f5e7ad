// The automatic split dialog's page view: the page fitted inside a margin on a light ground, with the found
// blocks over it, zoomed by the wheel and panned by dragging through the controller's transform.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

class ImageEditPdfAiUtil;

class ImageEditPdfAiView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 12;
    static constexpr double kMinScale = 0.8;
    static constexpr double kMaxScale = 2.5;
    // One wheel notch (120) zooms by e^(120 / kWheelZoomFactor).
    static constexpr double kWheelZoomFactor = 600;
    static constexpr QRgb kBackground = 0xFFF2F3F5;

    ImageEditPdfAiView(ImageEditPdfAiUtil *util, const QByteArray &image, QWidget *parent = nullptr);

    // Where the page lies before zoom and pan: fitted, never enlarged, centred inside the margin.
    QRectF imageRect() const;
    // The page and its blocks as they show now, in the view's pixels.
    QRectF imageRectOnScreen() const;
    QList<QRectF> boxesOnScreen() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QList<QRectF> boxes() const;

    ImageEditPdfAiUtil *util_;
    QImage image_;
    bool dragging_ = false;
    QPointF last_;
};
