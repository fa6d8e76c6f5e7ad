#include "app/bean/access_bean.h"

#include "app/bean/bean_json.h"
#include "app/net/net_json.h"

#include <nlohmann/json.hpp>

namespace {

constexpr bean_json::TextField<AccessAllowBean> accessAllowFields[] = {
    {"path", &AccessAllowBean::path}, {"name", &AccessAllowBean::name}, {"id", &AccessAllowBean::id}};

} // namespace

AccessAllowBean AccessAllowBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<AccessAllowBean>(json, "access entry", accessAllowFields);
}

AccessAllowBean::Json AccessAllowBean::toJson() const
{
    return bean_json::writeTextRecord<AccessAllowBean>(*this, accessAllowFields);
}

AccessBean AccessBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "access");
    using R = NetJsonExtension;
    AccessBean bean;
    bean.backend = R::getList(json, "backend", &AccessAllowBean::fromJson);
    bean.frontend = R::getList(json, "frontend", &AccessAllowBean::fromJson);
    return bean;
}

AccessBean::Json AccessBean::toJson() const
{
    Json json = Json::object();
    json["backend"] = bean_json::records(backend);
    json["frontend"] = bean_json::records(frontend);
    return json;
}
