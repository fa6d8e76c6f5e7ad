/*
 * Reads and writes a feature tag through one table of five text fields; a further text member
 * takes part in both directions once it is listed there.
 */
#include "app/bean/feature_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<FeatureBean> featureFields[] = {
    {"id", &FeatureBean::id},
    {"ctime", &FeatureBean::ctime},
    {"app", &FeatureBean::app},
    {"locale", &FeatureBean::locale},
    {"name", &FeatureBean::name},
};

} // namespace

FeatureBean FeatureBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<FeatureBean>(json, "feature", featureFields);
}

FeatureBean::Json FeatureBean::toJson() const
{
    return bean_json::writeTextRecord<FeatureBean>(*this, featureFields);
}
