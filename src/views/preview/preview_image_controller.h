// The zoom of a preview's label image: a scale moved in steps about the centre of the image area, and the
// viewer's transformation, which the viewer itself also changes when the user pans or wheels.
#pragma once

#include <QObject>
#include <QTransform>

#include <functional>

class PreviewImageController : public QObject {
    Q_OBJECT
public:
    static constexpr double minScale = 1.0;
    static constexpr double maxScale = 4.0;
    static constexpr double step = 0.2;

    using QObject::QObject;

    double scale() const { return scale_; }
    const QTransform &transformation() const { return transformation_; }
    void setTransformation(const QTransform &transformation);

    // Each changes the scale by one step; at a bound nothing changes and nothing rebuilds.
    void zoomIn();
    void zoomOut();
    // Back to scale 1 with any panning dropped; the viewer follows by itself, so no rebuild.
    void resetZoom();

    std::function<void()> rebuild;

signals:
    void transformationChanged();

private:
    void stepBy(double delta);
    void applyScale();

    double scale_ = minScale;
    QTransform transformation_;
};
