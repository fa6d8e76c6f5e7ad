// Where the tutorial page is.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class CourseBean {
public:
    using Json = nlohmann::ordered_json;

    static CourseBean fromJson(const Json &json);
    Json toJson() const;

    QString link;
};
