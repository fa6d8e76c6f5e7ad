#include "app/bean/banner_bean.h"

#include "app/bean/bean_json.h"

namespace {

using B = BannerBean;

constexpr bean_json::TextField<B> bannerHead[] = {
    {"id", &B::id}, {"bannerId", &B::bannerId}, {"type", &B::type}, {"assets", &B::assets},
    {"path_to", &B::path_to}, {"remark", &B::remark}};

} // namespace

BannerBean BannerBean::fromJson(const Json &json)
{
    BannerBean bean = bean_json::readTextRecord<B>(json, "banner", bannerHead);
    bean.seq = NetJsonExtension::getInt(json, "seq");
    bean.state = NetJsonExtension::getString(json, "state");
    return bean;
}

BannerBean::Json BannerBean::toJson() const
{
    Json json = Json::object();
    json["id"] = bean_json::text(id);
    json["banner_id"] = bean_json::text(bannerId);
    json["type"] = bean_json::text(type);
    json["assets"] = bean_json::text(assets);
    json["path_to"] = bean_json::text(path_to);
    json["remark"] = bean_json::text(remark);
    json["seq"] = seq;
    json["state"] = bean_json::text(state);
    return json;
}
