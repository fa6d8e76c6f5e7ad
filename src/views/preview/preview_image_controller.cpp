#include "views/preview/preview_image_controller.h"

#include "views/preview/preview_frame.h"

#include <algorithm>
#include <cmath>

void PreviewImageController::setTransformation(const QTransform &transformation)
{
    if (transformation == m_transformation)
        return;
    m_transformation = transformation;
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
    const double next = std::clamp(std::round((m_scale + delta) * 10) / 10, minScale, maxScale);
    if (next == m_scale)
        return;
    m_scale = next;
    applyScale();
    if (rebuild)
        rebuild();
}

void PreviewImageController::resetZoom()
{
    m_scale = minScale;
    setTransformation(QTransform());
}

void PreviewImageController::applyScale()
{
    constexpr double cx = PreviewFrame::rightContentImageWidth / 2.0;
    constexpr double cy = PreviewFrame::rightContentImageHeight / 2.0;
    setTransformation(QTransform::fromTranslate(-cx, -cy) * QTransform::fromScale(m_scale, m_scale)
                      * QTransform::fromTranslate(cx, cy));
}
