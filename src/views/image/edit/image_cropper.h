// Shows one image with a crop area the user moves and sizes by its corners, zooms with the wheel, pans by
// dragging inside it and turns by quarter turns; answers the crop area in pixels of the image.
#pragma once

#include "views/image/edit/crop_editor_helper.h"
#include "views/image/edit/editor_crop_layer_painter.h"

#include <QImage>
#include <QTransform>
#include <QWidget>

#include <memory>
#include <optional>

struct ImageCropperConfig {
    // Width / height of the crop area; none lets the user draw any shape.
    std::optional<double> cropAspectRatio;
    double maxScale = 8;
    // The crop area and the fitted image keep this far inside the view's edges.
    double cropRectPadding = 10;
    // How near a corner a press grabs it.
    double hitTestSize = 20;
    // Image movement per pixel of pointer movement.
    double speed = 1;
    // Wheel up zooms out.
    bool reverseMousePointerScrollDirection = true;
    double cornerRadius = 8;
    CropLayerStyle layerStyle;
    // The standard rectangular layer when none.
    std::shared_ptr<const EditorCropLayerPainter> cropLayerPainter;
};

class ImageCropper : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinCropSide = 20;

    explicit ImageCropper(QWidget *parent = nullptr);

    void setConfig(ImageCropperConfig config);
    const ImageCropperConfig &config() const { return config_; }
    // Shows the first frame, upright; false when the bytes do not decode.
    bool setImage(const QByteArray &bytes);
    bool hasImage() const { return !image_.isNull(); }

    // Crop area back to the whole image, zoom and rotation back to the start.
    void reset();
    void rotateRight();
    void rotateLeft();
    void zoomBy(double factor);

    // None while no image is shown.
    std::optional<ImageCropperState> state() const;
    QRectF cropRectOnScreen() const { return crop_; }
    // Where the turned, zoomed image lies in the view.
    QRectF imageRectOnScreen() const;
    double scale() const { return zoom_; }
    int quarterTurns() const { return turns_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Pan, Corner };

    QRectF paddedView() const;
    QTransform imageToView() const;
    // The largest area of the configured ratio centred in bounds (bounds itself when the ratio is free).
    QRectF fitRatio(const QRectF &bounds) const;
    void restart();
    // The image moved back so that it covers the crop area again, then the area cut to the image.
    void keepCropCovered();
    void dragCorner(QPointF to);

    ImageCropperConfig config_;
    QByteArray bytes_;
    QImage image_;
    int turns_ = 0;
    double zoom_ = 1;
    QPointF offset_;
    QRectF crop_;
    Drag drag_ = Drag::None;
    // The corner held fixed while the opposite one is dragged.
    QPointF anchor_;
    QPointF last_;
};
