/*
 * Converts a consumable to and from JSON through one table of text members, shared by reader and
 * writer.
 */
#include "app/bean/consumable_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<ConsumableBean> consumableFields[] = {
    {"id", &ConsumableBean::id},
    {"title", &ConsumableBean::title},
    {"link", &ConsumableBean::link},
    {"specification_id", &ConsumableBean::specification_id},
};

} // namespace

ConsumableBean ConsumableBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<ConsumableBean>(json, "consumable", consumableFields);
}

ConsumableBean::Json ConsumableBean::toJson() const
{
    return bean_json::writeTextRecord<ConsumableBean>(*this, consumableFields);
}

ConsumableBean ConsumableBean::copyNew() const
{
    // A plain copy is enough, since QString shares its data only until one side changes it.
    return *this;
}
