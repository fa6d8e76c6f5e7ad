// A question of the help page with its answer.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class HelpBean {
public:
    using Json = nlohmann::ordered_json;

    static HelpBean fromJson(const Json &json);
    Json toJson() const;

    QString issue;
    QString answer;
};
