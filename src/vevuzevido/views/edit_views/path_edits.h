// What the line and shape panels write into the selected lines and shapes.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "label_document/nodes/mv_line_node.h"
#include "label_document/nodes/mv_shape_node.h"

class PathEdits {
public:
    using Lines = EditSelection<MvLineNode>;
    using Shapes = EditSelection<MvShapeNode>;
    static constexpr double kMinThickness = 0.1;
    static constexpr double kMaxThickness = 5;
    static constexpr double kMaxAngle = 360;
    static constexpr double kMaxRounded = 50;

    static void setAngle(const Lines &lines, FluentNumberBox::Value angle);
    // The length in the display unit: each line keeps the canvas point of its start, turned or not,
    // locked or not.
    static void setLength(const Lines &lines, FluentNumberBox::Value length);
    // A line's length in canvas points: its stored width, else its default one.
    static double lengthOf(const MvLineNode &line);
    static void setLineType(const Lines &lines, int index);
    static void setLineThickness(const Lines &lines, FluentNumberBox::Value thickness);
    static void setLineColor(const Lines &lines, const QColor &color);

    static void setRounded(const Shapes &shapes, FluentNumberBox::Value rounded);
    // Entry 0 outline only, entry 1 filled.
    static void setFill(const Shapes &shapes, int index);
    static void setShapeLineType(const Shapes &shapes, int index);
    static void setShapeThickness(const Shapes &shapes, FluentNumberBox::Value thickness);
    static void setShapeColor(const Shapes &shapes, const QColor &color);
    static bool hasCorners(const MvShapeNode *shape);
};
