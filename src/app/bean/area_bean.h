// One node of the area catalogue: a country, a province or a city, with the places below it.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class AreaBean {
public:
    using Json = nlohmann::ordered_json;

    static AreaBean fromJson(const Json &json);
    Json toJson() const;

    // The English name outside simplified Chinese when there is one, else the Chinese name.
    QString title() const;

    QString id;
    QString type;
    QString code;
    QString zh_cn;
    QString en_us;
    QList<AreaBean> children;
};
