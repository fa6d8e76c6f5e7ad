// The deceleration of a pan after a fast release: friction on the velocity until it is imperceptible.
#pragma once

#include <QPointF>

class FlingSimulation {
public:
    // Fraction of the velocity left after one second.
    static constexpr double kFriction = 0.0000135;
    // Below this speed (pixels per second) the motion counts as stopped.
    static constexpr double kStopSpeed = 10.0;

    // velocity: pixels per second at the release.
    explicit FlingSimulation(QPointF velocity, double friction = kFriction);

    // Distance travelled since the release after `seconds`.
    QPointF offsetAt(double seconds) const;
    // Distance travelled when the motion ends.
    QPointF finalOffset() const;
    // Seconds until the speed falls below kStopSpeed; 0 for a release that is already slow.
    double duration() const;
    bool isDone(double seconds) const { return seconds >= duration(); }

private:
    QPointF velocity_;
    double friction_;
};
