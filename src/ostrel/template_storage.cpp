#include "ostrel/template_storage.h"

#include <nlohmann/json.hpp>

nlohmann::ordered_json TemplateStorage::toJson() const
{
    nlohmann::ordered_json nodes = nlohmann::ordered_json::array();
    for (const NodePtr &node : templates)
        nodes.push_back(node->toJson());
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["schema"] = schema().toJson();
    json["templates"] = std::move(nodes);
    return json;
}
