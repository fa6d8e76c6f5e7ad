/*
 * Turns error-log entries into JSON and back, the four texts through one shared table and the
 * device by hand. The log itself is an object whose "list" key holds the entries.
 */
#include "app/bean/error_log_bean.h"

#include "app/bean/bean_json.h"

namespace {

using E = ErrorLogDetailBean;

constexpr bean_json::TextField<E> errorLogFields[] = {
    {"time", &E::time}, {"error", &E::error}, {"appVersion", &E::appVersion}, {"deviceInfo", &E::deviceInfo}};

} // namespace

ErrorLogDetailBean ErrorLogDetailBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<E>(json, "error-log entry", errorLogFields);
}

ErrorLogDetailBean::Json ErrorLogDetailBean::toJson() const
{
    Json json = bean_json::writeTextRecord<E>(*this, errorLogFields);
    // The key is written even without a device, as null. Since reading skips it, an entry that was
    // loaded and is saved again has null here.
    json["cur_device"] = cur_device ? cur_device->toJson() : Json(nullptr);
    return json;
}

ErrorLogBean ErrorLogBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "error log");
    ErrorLogBean bean;
    bean.list = NetJsonExtension::getList(json, "list", &ErrorLogDetailBean::fromJson);
    return bean;
}

ErrorLogBean::Json ErrorLogBean::toJson() const
{
    Json json = Json::object();
    json["list"] = bean_json::records(list);
    return json;
}
