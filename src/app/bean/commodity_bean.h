// One goods field of the answer to a scanned code.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class CommodityBean {
public:
    using Json = nlohmann::ordered_json;

    static CommodityBean fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const CommodityBean &) const = default;

    QString name;
    QString value;
};
