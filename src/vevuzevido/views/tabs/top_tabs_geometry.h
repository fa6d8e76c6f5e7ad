// What the top bar's five geometry boxes show, when they are enabled, and how a typed value changes the
// selected nodes (live: one undo step for a run of values) and is committed when the box is left.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "ostrel/lv_enums.h"

#include <QPointF>

#include <optional>

class MivoraController;

class TopTabsGeometry {
public:
    using Value = FluentNumberBox::Value;
    enum class Box { x, y, width, height, angle };

    struct Limits {
        std::optional<double> minimum;
        std::optional<double> maximum;
    };

    // The top-most selected node's value in the display unit (degrees for the angle); 0 without selection.
    static double value(MivoraController &controller, Box box);
    // The top-most node's size limits in the display unit, each only when both of its sides are finite.
    static Limits limits(MivoraController &controller, Box box);
    static bool enabled(const MivoraController &controller, Box box);

    // Every selected node is an auto-width table (running along the direction, when one is given).
    static bool isAllTables(const MivoraController &controller, std::optional<Qt::Orientation> direction = {});
    // Every selected node is a text node (with the alignment, when one is given).
    static bool isAllTextNode(const MivoraController &controller, std::optional<NodeTextAlign> align = {});

    // A value accepted while typing or stepping: changes the selection and notifies.
    static void change(MivoraController &controller, Box box, Value value);
    // The box was left: one undo step, or the value to show again.
    static Value commit(MivoraController &controller, Box box, Value value);
};
