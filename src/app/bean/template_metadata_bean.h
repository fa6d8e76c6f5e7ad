// The server's metadata of a template's label: size, shape, background and columns.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class TemplateMetadataBean {
public:
    using Json = nlohmann::ordered_json;

    // A missing "column_gap" reads as 2, although a fresh record has 0.
    static TemplateMetadataBean fromJson(const Json &json);
    Json toJson() const;
    TemplateMetadataBean copyNew() const;
    bool operator==(const TemplateMetadataBean &) const = default;

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    QString specification_id;
    QString shape;
    QString background;
    double width = 0;
    double height = 0;
    QString background_color;
    qint64 column_count = 1;
    double column_gap = 0;
};
