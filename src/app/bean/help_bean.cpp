/*
 * Reads and writes one question with its answer through a shared two-entry table, so both
 * directions use the same keys.
 */
#include "app/bean/help_bean.h"

#include "app/bean/bean_json.h"

namespace {

constexpr bean_json::TextField<HelpBean> helpFields[] = {{"issue", &HelpBean::issue},
                                                         {"answer", &HelpBean::answer}};

} // namespace

HelpBean HelpBean::fromJson(const Json &json)
{
    return bean_json::readTextRecord<HelpBean>(json, "help entry", helpFields);
}

HelpBean::Json HelpBean::toJson() const
{
    return bean_json::writeTextRecord<HelpBean>(*this, helpFields);
}
