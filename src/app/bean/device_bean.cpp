/*
 * Converts a printer to and from JSON. The members are split into two tables so that "attribute",
 * a nested record, is written between "printerModel" and "bluetooth". isCurrent is in neither
 * table, so a printer read back starts as not current.
 */
#include "app/bean/device_bean.h"

#include "app/bean/bean_fields.h"

namespace {

constexpr bean_json::Field<DeviceBean> deviceHeadFields[] = {
    {"name", &DeviceBean::name},
    {"mac", &DeviceBean::mac},
    {"localName", &DeviceBean::localName},
    {"isNetOk", &DeviceBean::isNetOk},
    {"printerVersion", &DeviceBean::printerVersion},
    {"printerSn", &DeviceBean::printerSn},
    {"printerModel", &DeviceBean::printerModel},
};
constexpr bean_json::Field<DeviceBean> deviceTailFields[] = {{"bluetooth", &DeviceBean::bluetooth}};

} // namespace

DeviceBean DeviceBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "printer");
    DeviceBean bean;
    bean_json::readFields<DeviceBean>(json, bean, deviceHeadFields);
    bean.attribute = DeviceConfigBean::fromJson(NetJsonExtension::getJsonObject(json, "attribute"));
    // Reading looks keys up by name, so the split into two tables matters to toJson only.
    bean_json::readFields<DeviceBean>(json, bean, deviceTailFields);
    return bean;
}

DeviceBean::Json DeviceBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<DeviceBean>(json, *this, deviceHeadFields);
    json["attribute"] = attribute.toJson();
    bean_json::writeFields<DeviceBean>(json, *this, deviceTailFields);
    return json;
}
