/*
 * Converts a goods field to and from JSON through one table, so a text key added to
 * commodityFields is read and written alike.
 */
#include "app/bean/commodity_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<CommodityBean> commodityFields[] = {
    {"name", &CommodityBean::name},
    {"value", &CommodityBean::value},
};

} // namespace

CommodityBean CommodityBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<CommodityBean>(json, "commodity", commodityFields);
}

CommodityBean::Json CommodityBean::toJson() const
{
    return bean_json::writeTextRecord<CommodityBean>(*this, commodityFields);
}
