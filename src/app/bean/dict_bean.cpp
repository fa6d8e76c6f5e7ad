/*
 * Reads and writes dictionary entries and their name-value pairs. On reading, the values are kept
 * as sent and then scanned for the names in dictLinks, whose matches overwrite the default
 * addresses; on writing, only the code and the values go out.
 */
#include "app/bean/dict_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<DictValueBean> dictValueFields[] = {{"name", &DictValueBean::name},
                                                                   {"value", &DictValueBean::value}};

// The value names that fill a link.
constexpr std::pair<const char *, QString DictBean::*> dictLinks[] = {
    {"driver_download_url", &DictBean::driverUrl},
    {"driver_download_url_zh_cn", &DictBean::driverUrlCn},
    {"company_url", &DictBean::companyUrl},
    {"company_url_zh_cn", &DictBean::companyUrlCn}};

} // namespace

DictValueBean DictValueBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<DictValueBean>(json, "dictionary value", dictValueFields);
}

DictValueBean::Json DictValueBean::toJson() const
{
    return bean_json::writeTextRecord<DictValueBean>(*this, dictValueFields);
}

DictBean DictBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "dictionary entry");
    DictBean bean;
    bean.code = NetJsonExtension::getString(json, "code");
    bean.values = NetJsonExtension::getList(json, "values", &DictValueBean::fromJson);
    // Values are applied in list order, so of two non-empty ones with the same name the later
    // wins.
    for (const DictValueBean &value : bean.values) {
        if (value.value.isEmpty())
            continue;
        // The table's names are all lower case, so only the incoming name needs folding:
        // "Company_URL" becomes "company_url" and sets companyUrl.
        const QString name = value.name.toLower();
        for (const auto &[linkName, link] : dictLinks) {
            if (name == QLatin1String(linkName))
                bean.*link = value.value;
        }
    }
    return bean;
}

DictBean::Json DictBean::toJson() const
{
    Json json = Json::object();
    json["code"] = bean_json::text(code);
    json["values"] = bean_json::records(values);
    return json;
}
