// The latest application version the server offers, with its download and release notes.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class VersionBean {
public:
    using Json = nlohmann::ordered_json;

    static VersionBean fromJson(const Json &json);
    Json toJson() const;

    // Whether the update reminder repeats by days.
    bool tip_days() const { return tip_frequency == QLatin1String("DAYS"); }

    QString id;
    QString ctime;
    QString cuid;
    QString cuname;
    // Read without any "V" or "v", so "V1.5.2" compares as "1.5.2".
    QString version;
    QString platform;
    QString state;
    QString time_release;
    QString level;
    QString remark;
    // The download address.
    QString link;
    QString app;
    // The release notes.
    QString content;
    // "TIP", "FORCE" or another word.
    QString mode;
    QString tip_frequency;
};
