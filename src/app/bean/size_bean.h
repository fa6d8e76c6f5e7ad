// A paper or label size in millimetres with its inch values.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class SizeBean {
public:
    using Json = nlohmann::ordered_json;

    Json toJson() const;

    double width = 0.0;
    double height = 0.0;
    double width_inch = 0.0;
    double height_inch = 0.0;
    QString id;
};
