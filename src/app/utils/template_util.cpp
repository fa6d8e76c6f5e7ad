#include "app/utils/template_util.h"

#include "app/utils/cache/cache_util.h"

namespace {

constexpr qint64 saveNetRunning = 1;

} // namespace

void TemplateUtil::addTemplate(const TemplateBean &bean)
{
    auto entry = std::make_shared<TemplateBean>(bean);
    for (qsizetype at = 0; at < templates.size(); ++at) {
        if (templates.at(at)->db_id != bean.db_id)
            continue;
        if (templates.at(at)->db_saveNet != 0)
            entry->visibility = QStringLiteral("PRIVATE");
        else
            templates.removeAt(at);
        break;
    }
    entry->saveNetAgain = false;
    templates.append(entry);
}

bool TemplateUtil::checkNetSaving(const TemplateBean &bean)
{
    if (bean.db_id.isEmpty())
        return false;
    for (const auto &entry : templates) {
        if (entry->db_id == bean.db_id && entry->db_saveNet == saveNetRunning)
            return true;
    }
    return false;
}

bool TemplateUtil::canUpdate(TemplateBean &bean)
{
    if (bean.db_id.isEmpty() && !bean.id.isEmpty()) {
        if (const std::optional<TemplateBean> row = CacheUtil::dbQueryOneTemplate(bean.id))
            bean.db_id = row->db_id;
    }
    return !checkNetSaving(bean);
}
