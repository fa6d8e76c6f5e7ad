// The node library's base of a label document: the nodes in z-order and the label settings.
#pragma once

#include "canvas/infinite_canvas_node.h"
#include "ostrel/template_schema.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

class TemplateStorage {
public:
    virtual ~TemplateStorage() = default;

    // The label's nodes in z-order (first = bottom).
    QList<NodePtr> templates;

    // The document's label settings, supplied by the derived document class.
    virtual const TemplateSchema &schema() const = 0;

    // {"schema": the schema's toJson, "templates": each node's toJson in order}.
    virtual nlohmann::ordered_json toJson() const;
};
