// One telephone country code offered at sign-in, such as "+86".
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

class PhoneCountryBean {
public:
    using Json = nlohmann::ordered_json;

    static PhoneCountryBean fromJson(const Json &json);
    Json toJson() const;

    // The English name outside simplified Chinese, even when it is empty; else the Chinese name.
    QString title() const;

    QString id;
    QString zh_cn;
    QString en_us;
    // The dialling prefix.
    QString code;
};
