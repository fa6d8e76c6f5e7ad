// The server's goods data for a scanned code: values for some of the label's variables.
#pragma once

#include "app/bean/commodity_bean.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class MatchBean {
public:
    using Json = nlohmann::ordered_json;

    // Tolerant: a missing or mistyped key gives its default; list entries that are not objects are skipped.
    static MatchBean fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const MatchBean &) const = default;

    std::optional<qint64> leave_times;
    QString threshold_type;
    QList<CommodityBean> list;
};
