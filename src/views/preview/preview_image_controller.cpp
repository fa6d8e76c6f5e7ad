/*
 * Keeps a stepped scale beside the transformation that the viewer draws with. A step rewrites the
 * transformation from the scale, which drops earlier panning and wheel zoom, and signals before
 * rebuild runs.
 */
#include "views/preview/preview_image_controller.h"

#include "views/preview/preview_frame.h"

#include <algorithm>
#include <cmath>

void PreviewImageController::setTransformation(const QTransform &transformation)
{
    // An equal transformation sends no signal, which spares a repaint.
    if (transformation == transformation_)
        return;
    transformation_ = transformation;
    emit transformationChanged();
}

void PreviewImageController::zoomIn()
{
    stepBy(step);
}

void PreviewImageController::zoomOut()
{
    stepBy(-step);
}

void PreviewImageController::stepBy(double delta)
{
    // Rounded to the step's grid, so fifteen taps land exactly on the bound rather than a hair below it.
    const double next = std::clamp(std::round((scale_ + delta) * 10) / 10, minScale, maxScale);
    if (next == scale_)
        return;
    scale_ = next;
    applyScale();
    if (rebuild)
        rebuild();
}

void PreviewImageController::resetZoom()
{
    scale_ = minScale;
    setTransformation(QTransform());
}

void PreviewImageController::applyScale()
{
    constexpr double cx = PreviewFrame::rightContentImageWidth / 2.0;
    constexpr double cy = PreviewFrame::rightContentImageHeight / 2.0;
    // The centre (193, 168) stays fixed: at scale 2 the corner (0, 0) goes to (-193, -168).
    setTransformation(QTransform::fromTranslate(-cx, -cy) * QTransform::fromScale(scale_, scale_)
                      * QTransform::fromTranslate(cx, cy));
}
