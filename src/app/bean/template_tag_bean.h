// A tag of a template.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// Holds its seven texts by value, so a tag owns what it shows.
class TemplateTagBean {
public:
    using Json = nlohmann::ordered_json;

    static TemplateTagBean fromJson(const Json &json);
    Json toJson() const;
    TemplateTagBean copyNew() const;
    // Compares all the texts: two tags with one id but different names are unequal.
    bool operator==(const TemplateTagBean &) const = default;

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    QString app;
    QString locale;
    QString name;
};
