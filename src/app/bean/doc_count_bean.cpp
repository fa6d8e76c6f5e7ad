/*
 * Copies the three quota counts between a record and a JSON object under the same three keys,
 * without checking that they agree with each other.
 */
#include "app/bean/doc_count_bean.h"

#include "app/net/net_json_extension.h"

#include <nlohmann/json.hpp>

DocCountBean DocCountBean::fromJson(const Json &json)
{
    using J = NetJsonExtension;
    DocCountBean bean;
    bean.total = J::getInt(json, "total");
    bean.leave_total = J::getInt(json, "leave_total");
    bean.limit_total = J::getInt(json, "limit_total");
    return bean;
}

DocCountBean::Json DocCountBean::toJson() const
{
    // Each inner pair starts with a string, so nlohmann builds an object here and not an array.
    return {{"total", total}, {"leave_total", leave_total}, {"limit_total", limit_total}};
}
