/*
 * Maps positions to values over the width less a thumb radius at each end, and passes mouse events
 * on to the Drag, which alone knows whether a drag is under way.
 */
#include "design/bn_slider_track.h"

#include <QMouseEvent>

#include <algorithm>

BNSliderTrack::BNSliderTrack(Drag *drag, QWidget *parent) : QWidget(parent), drag_(drag)
{
    setCursor(Qt::PointingHandCursor);
}

double BNSliderTrack::railWidth() const
{
    // At least 1, because valueAt() divides by it.
    return std::max(1.0, width() - 2 * kThumbRadius);
}

double BNSliderTrack::valueAt(double x, double min, double max) const
{
    // In a widget 116 wide the rail is 100, so x = 58 gives (58 - 8) / 100 = 0.5.
    const double t = std::clamp((x - kThumbRadius) / railWidth(), 0.0, 1.0);
    return min + t * (max - min);
}

double BNSliderTrack::thumbX(double value, double min, double max) const
{
    const double span = max - min;
    // An empty or reversed range puts the thumb at the left end.
    const double t = span > 0 ? std::clamp((value - min) / span, 0.0, 1.0) : 0.0;
    return kThumbRadius + t * railWidth();
}

void BNSliderTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        drag_->dragStart(event->position().x());
}

void BNSliderTrack::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_->isDragging())
        drag_->dragMove(event->position().x());
}

void BNSliderTrack::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && drag_->isDragging())
        drag_->dragEnd(event->position().x());
}
