// One raw property of a printer catalogue entry ("COMMAND", "DENSITY_MAX" ...).
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class PropertiesBean {
public:
    using Json = nlohmann::ordered_json;

    static PropertiesBean fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const PropertiesBean &) const = default;

    QString property;
    QString value;
};
