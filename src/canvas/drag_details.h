// What a handle drag reports on every update: movement in the handle's turned frame, in canvas points.
#pragma once

#include <QPointF>

struct DragDetails {
    // Movement since the previous update, in the node's turned frame; for an edge handle the
    // component across its axis is 0.
    QPointF delta;
    // The pointer's position in window coordinates.
    QPointF globalPosition;
    // The pointer's position in the handle's own coordinates (meaningful at the start).
    QPointF localPosition;
};

// Direction of an edge handle's drag; corners drag freely.
enum class PanAxis { horizontal, vertical };
