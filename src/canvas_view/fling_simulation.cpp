#include "canvas_view/fling_simulation.h"

#include <QLineF>

FlingSimulation::FlingSimulation(QPointF velocity, double friction) : velocity_(velocity), friction_(friction) {}

// v(t) = v0 * k^t, so x(t) = v0 * (k^t - 1) / ln k.
QPointF FlingSimulation::offsetAt(double seconds) const
{
    const double t = std::min(seconds, duration());
    const double logK = std::log(friction_);
    return velocity_ * ((std::pow(friction_, t) - 1.0) / logK);
}

QPointF FlingSimulation::finalOffset() const
{
    return offsetAt(duration());
}

double FlingSimulation::duration() const
{
    const double speed = QLineF(QPointF(), velocity_).length();
    if (speed <= kStopSpeed)
        return 0.0;
    return std::log(kStopSpeed / speed) / std::log(friction_);
}
