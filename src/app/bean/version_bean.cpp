/*
 * Converts the offered version to and from JSON through one table of texts, tidying the version
 * number on reading only.
 */
#include "app/bean/version_bean.h"

#include "app/bean/bean_json.h"

namespace {

using V = VersionBean;

constexpr bean_json::TextField<V> versionFields[] = {
    {"id", &V::id},           {"ctime", &V::ctime},     {"cuid", &V::cuid},
    {"cuname", &V::cuname},   {"version", &V::version}, {"platform", &V::platform},
    {"state", &V::state},     {"time_release", &V::time_release}, {"level", &V::level},
    {"remark", &V::remark},   {"link", &V::link},       {"app", &V::app},
    {"content", &V::content}, {"mode", &V::mode},       {"tip_frequency", &V::tip_frequency}};

} // namespace

VersionBean VersionBean::fromJson(const Json &json)
{
    VersionBean bean = bean_json::readTextRecord<V>(json, "version", versionFields);
    // Both calls change the text in place and drop the letter wherever it stands, not just in
    // front. toJson therefore writes "1.5.2" for a record read as "V1.5.2".
    bean.version.remove(QLatin1Char('V')).remove(QLatin1Char('v'));
    return bean;
}

VersionBean::Json VersionBean::toJson() const
{
    return bean_json::writeTextRecord<V>(*this, versionFields);
}
