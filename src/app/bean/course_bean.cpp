/*
 * Converts the tutorial's address to and from JSON; the input must be an object, with the address
 * under "link".
 */
#include "app/bean/course_bean.h"

#include "app/bean/bean_json.h"

CourseBean CourseBean::fromJson(const Json &json)
{
    NetJson::requireObject(json, "tutorial");
    CourseBean bean;
    bean.link = NetJsonExtension::getString(json, "link");
    return bean;
}

CourseBean::Json CourseBean::toJson() const
{
    Json json = Json::object();
    json["link"] = bean_json::text(link);
    return json;
}
