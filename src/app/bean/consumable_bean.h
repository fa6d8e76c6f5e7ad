// One consumable (label stock) of a label specification.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// Carries four texts between JSON and memory; equality compares them by content, and copyNew hands
// back an independent value.
class ConsumableBean {
public:
    using Json = nlohmann::ordered_json;

    static ConsumableBean fromJson(const Json &json);
    Json toJson() const;
    ConsumableBean copyNew() const;
    bool operator==(const ConsumableBean &) const = default;

    QString id;
    QString title;
    QString link;
    QString specification_id;
};
