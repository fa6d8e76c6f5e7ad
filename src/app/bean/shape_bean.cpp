#include "app/bean/shape_bean.h"

#include "app/bean/bean_json.h"

ShapeBean ShapeBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "shape");
    ShapeBean bean;
    bean.code = NetJsonExtension::getString(json, "code");
    bean.specifications = NetJsonExtension::getList(json, "specifications", &TemplateBean::fromJson);
    return bean;
}

ShapeBean::Json ShapeBean::toJson() const
{
    Json json = Json::object();
    json["code"] = bean_json::text(code);
    json["specifications"] = bean_json::records(specifications);
    return json;
}
