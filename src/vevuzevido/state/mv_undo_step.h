// One step of the editor's undo history as the history keeps it: the label's own settings and its nodes, so
// that a change of the label settings is a step like any other. The variables and the bound columns are not
// part of a step.
#pragma once

#include "canvas/infinite_canvas_node.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class MvUndoStep {
public:
    static nlohmann::ordered_json make(nlohmann::ordered_json labelSettings, nlohmann::ordered_json nodes);

    // A step read back: its nodes, fresh, and the label's settings when the step is a map (null when the map
    // has none).
    struct Read {
        QList<NodePtr> nodes;
        std::optional<nlohmann::ordered_json> labelSettings;
    };
    // A bare list holds nodes alone (as the canvas engine writes them), a map the label's settings and its
    // nodes. None for an empty text, a step without a node list, or a node that cannot be read.
    static std::optional<Read> read(const QString &text);
    // Whether the step holds exactly these label settings and nodes that `sameNodes` finds equal.
    static bool holds(const nlohmann::ordered_json &step, const nlohmann::ordered_json &labelSettings,
                      const std::function<bool(const nlohmann::ordered_json &nodes)> &sameNodes);
};
