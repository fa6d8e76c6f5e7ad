// A dictionary entry of the server; the "urlconfig" entry carries the driver and company pages.
#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

class DictValueBean {
public:
    using Json = nlohmann::ordered_json;

    static DictValueBean fromJson(const Json &json);
    Json toJson() const;

    QString name;
    QString value;
};

class DictBean {
public:
    using Json = nlohmann::ordered_json;

    // Where the links point until the server names its own pages.
    static constexpr const char *defaultDriverUrl = "https://www.example.com/tagwell/driver";
    static constexpr const char *defaultDriverUrlCn = "https://www.example.com/tagwell/zh-cn/driver";
    static constexpr const char *defaultCompanyUrl = "https://www.example.com/tagwell";
    static constexpr const char *defaultCompanyUrlCn = "https://www.example.com/tagwell/zh-cn";

    // Values named after a link (in any letter case) replace its address when they are not empty.
    static DictBean fromJson(const Json &json);
    // The links are not written: a reader finds them in the values.
    Json toJson() const;

    QString code;
    QList<DictValueBean> values;
    // Driver download page for users abroad and for users in China.
    QString driverUrl = QString::fromLatin1(defaultDriverUrl);
    QString driverUrlCn = QString::fromLatin1(defaultDriverUrlCn);
    // The maker's site for users abroad and for users in China.
    QString companyUrl = QString::fromLatin1(defaultCompanyUrl);
    QString companyUrlCn = QString::fromLatin1(defaultCompanyUrlCn);
};
