#include "app/bean/area_bean.h"

#include "app/bean/bean_json.h"
#include "app/utils/locale_util.h"

namespace {

constexpr bean_json::TextField<AreaBean> areaFields[] = {{"id", &AreaBean::id},       {"type", &AreaBean::type},
                                                         {"code", &AreaBean::code},   {"zh_cn", &AreaBean::zh_cn},
                                                         {"en_us", &AreaBean::en_us}};

} // namespace

AreaBean AreaBean::fromJson(const Json &json)
{
    AreaBean bean = bean_json::readTextRecord<AreaBean>(json, "area", areaFields);
    bean.children = NetJsonExtension::getList(json, "children", &AreaBean::fromJson);
    return bean;
}

AreaBean::Json AreaBean::toJson() const
{
    Json json = bean_json::writeTextRecord<AreaBean>(*this, areaFields);
    json["children"] = bean_json::records(children);
    return json;
}

QString AreaBean::title() const
{
    return LocaleUtil::isForeign() && !en_us.isEmpty() ? en_us : zh_cn;
}
