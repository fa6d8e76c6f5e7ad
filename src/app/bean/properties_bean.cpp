#include "app/bean/properties_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<PropertiesBean> propertiesFields[] = {
    {"property", &PropertiesBean::property},
    {"value", &PropertiesBean::value},
};

} // namespace

PropertiesBean PropertiesBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<PropertiesBean>(json, "property", propertiesFields);
}

PropertiesBean::Json PropertiesBean::toJson() const
{
    return bean_json::writeTextRecord<PropertiesBean>(*this, propertiesFields);
}
