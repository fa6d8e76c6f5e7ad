// A feature tag offered when a template is published.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class FeatureBean {
public:
    using Json = nlohmann::ordered_json;

    static FeatureBean fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const FeatureBean &) const = default;

    QString id;
    QString ctime;
    QString app;
    QString locale;
    QString name;
};
