#include "app/utils/save_util.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"

#include <array>
#include <memory>

namespace {

constexpr std::array<AppFun, 3> fillFunctions = {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun};

struct Slot {
    AppFun fun;
    bool variable;
};

// Fill slots first, then variable slots, each in the order of the functions.
std::array<Slot, 6> fillSlots()
{
    std::array<Slot, 6> all{};
    for (size_t at = 0; at < fillFunctions.size(); ++at) {
        all[at] = {fillFunctions[at], false};
        all[at + fillFunctions.size()] = {fillFunctions[at], true};
    }
    return all;
}

std::optional<TemplateBean> read(const Slot &slot)
{
    return slot.variable ? CacheUtil::getVariableTemplate(slot.fun) : CacheUtil::getTemplateFill(slot.fun);
}

} // namespace

bool SaveUtil::sameTemplate(const TemplateBean &remembered, const TemplateBean &bean)
{
    return (!bean.db_id.isEmpty() && remembered.db_id == bean.db_id) || (!bean.id.isEmpty() && remembered.id == bean.id);
}

void SaveUtil::removeRelativeTemplate(const TemplateBean &bean)
{
    for (const Slot &slot : fillSlots()) {
        const std::optional<TemplateBean> remembered = read(slot);
        if (!remembered || !sameTemplate(*remembered, bean))
            continue;
        if (slot.variable)
            SettingWrite::logged(CacheUtil::removeVariableTemplate(slot.fun), "the removal of a fill's template");
        else
            SettingWrite::logged(CacheUtil::removeTemplateFill(slot.fun), "the removal of a fill's template");
    }
    eventBus().fire(TemplateFillDeleteEvent{std::make_shared<const TemplateBean>(bean)});
}

void SaveUtil::updateRelativeTemplate(const TemplateBean &bean)
{
    bool drop = false;
    for (const Slot &slot : fillSlots()) {
        const std::optional<TemplateBean> remembered = read(slot);
        if (!remembered || !sameTemplate(*remembered, bean))
            continue;
        if (bean.customized != 1)
            drop = true;
        else if (slot.variable)
            SettingWrite::logged(CacheUtil::setVariableTemplate(bean, slot.fun), "a fill's changed template");
        else
            SettingWrite::logged(CacheUtil::setTemplateFill(bean, slot.fun), "a fill's changed template");
    }
    if (drop)
        removeRelativeTemplate(bean);
    eventBus().fire(TemplateFillUpdateEvent{std::make_shared<const TemplateBean>(bean)});
}
