/*
 * Converts a banner to and from JSON through two tables that differ only in the key for bannerId;
 * a new member needs a row in both.
 */
#include "app/bean/banner_bean.h"

#include "app/bean/bean_fields.h"

namespace {

using B = BannerBean;

constexpr bean_json::Field<B> bannerReadFields[] = {
    {"id", &B::id},         {"bannerId", &B::bannerId}, {"type", &B::type}, {"assets", &B::assets},
    {"path_to", &B::path_to}, {"remark", &B::remark},   {"seq", &B::seq},   {"state", &B::state}};

constexpr bean_json::Field<B> bannerWriteFields[] = {
    {"id", &B::id},         {"banner_id", &B::bannerId}, {"type", &B::type}, {"assets", &B::assets},
    {"path_to", &B::path_to}, {"remark", &B::remark},    {"seq", &B::seq},   {"state", &B::state}};

} // namespace

BannerBean BannerBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "banner");
    BannerBean bean;
    // Each member's current value serves as the fallback, so seq stays 0 when its key is missing.
    bean_json::readFields<B>(json, bean, bannerReadFields);
    return bean;
}

BannerBean::Json BannerBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<B>(json, *this, bannerWriteFields);
    return json;
}
