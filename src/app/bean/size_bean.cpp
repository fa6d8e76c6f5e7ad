#include "app/bean/size_bean.h"

#include "app/bean/bean_json.h"

SizeBean::Json SizeBean::toJson() const
{
    Json json = Json::object();
    json["width"] = width;
    json["height"] = height;
    json["width_inch"] = width_inch;
    json["height_inch"] = height_inch;
    json["id"] = bean_json::text(id);
    return json;
}
