#include "app/bean/template_page_bean.h"

#include "app/bean/bean_fields.h"

namespace {

constexpr bean_json::Field<TemplatePageBean> templatePageFields[] = {
    {"page", &TemplatePageBean::page},
    {"page_size", &TemplatePageBean::page_size},
    {"total_row", &TemplatePageBean::total_row},
    {"total_page", &TemplatePageBean::total_page},
};

} // namespace

TemplatePageBean TemplatePageBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "template page");
    TemplatePageBean bean;
    bean_json::readFields<TemplatePageBean>(json, bean, templatePageFields);
    bean.list = NetJsonExtension::getList(json, "list", &TemplateBean::fromJson);
    return bean;
}

TemplatePageBean::Json TemplatePageBean::toJson() const
{
    Json json = Json::object();
    bean_json::writeFields<TemplatePageBean>(json, *this, templatePageFields);
    json["list"] = bean_json::records(list);
    return json;
}
