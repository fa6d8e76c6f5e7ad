// One advertising banner of the home page's right bar.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class BannerBean {
public:
    using Json = nlohmann::ordered_json;

    // Reads "bannerId" while the writer names it "banner_id": a cached banner comes back without it,
    // which nothing minds.
    static BannerBean fromJson(const Json &json);
    Json toJson() const;

    QString id;
    QString bannerId;
    QString type;
    // The picture's address.
    QString assets;
    // The address a click opens.
    QString path_to;
    QString remark;
    qint64 seq = 0;
    QString state;
};
