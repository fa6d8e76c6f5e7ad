/*
 * Turns the goods data between JSON and the bean. Reading hands each object in "list" to
 * CommodityBean and keeps their order; anything but a JSON object gives a default bean.
 */
#include "views/fill/match_bean.h"

#include "app/net/net_json_extension.h"

#include <nlohmann/json.hpp>

MatchBean MatchBean::fromJson(const Json &json)
{
    MatchBean bean;
    if (!json.is_object())
        return bean;
    bean.leave_times = NetJsonExtension::getNullableInt(json, "leave_times");
    bean.threshold_type = NetJsonExtension::getString(json, "threshold_type");
    if (const auto elements = NetJsonExtension::listElements(json, "list"))
        for (const Json *element : *elements)
            if (element->is_object())
                bean.list << CommodityBean::fromJson(*element);
    return bean;
}

MatchBean::Json MatchBean::toJson() const
{
    Json entries = Json::array();
    for (const CommodityBean &entry : list)
        entries.push_back(entry.toJson());
    // An unset leave_times is still written, as null, so the three keys are present in the output
    // whatever the bean holds.
    return Json{{"leave_times", leave_times ? Json(*leave_times) : Json(nullptr)},
                {"threshold_type", threshold_type.toStdString()},
                {"list", entries}};
}
