#include "app/utils/cache/error_log.h"

#include "app/app_version.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/settings.h"
#include "app/utils/time_util.h"
#include "json_input/json_input.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcErrorLog, "tagwell.settings")

namespace {

QString errorLogPath()
{
    return CacheHelper::getErrorLogFilePath();
}

enum class LogState { absent, readable, unreadable };

LogState readLog(QList<ErrorLogDetailBean> &entries)
{
    const auto content = CacheHelper::readFile(errorLogPath());
    if (!content)
        return CacheHelper::findFile(errorLogPath()) ? LogState::unreadable : LogState::absent;
    if (!std::holds_alternative<QString>(*content) || std::get<QString>(*content).isEmpty())
        return LogState::absent;
    const nlohmann::ordered_json json = JsonInput::parse(std::get<QString>(*content));
    if (json.is_discarded() || !json.is_object())
        return LogState::unreadable;
    try {
        entries = ErrorLogBean::fromJson(json).list;
    } catch (const std::exception &) {
        return LogState::unreadable;
    }
    return LogState::readable;
}

} // namespace

bool ErrorLog::write(const QString &error)
{
    ErrorLogBean log;
    if (readLog(log.list) == LogState::unreadable)
        CacheHelper::keepAside(errorLogPath(), QStringLiteral("error log"));
    ErrorLogDetailBean entry;
    entry.time = TimeUtil::now_yyyy_MM_dd_HH_mm_ss();
    entry.error = error;
    entry.appVersion = QString::fromLatin1(AppVersion::text);
    entry.deviceInfo = AppSettings::netDevice.get();
    log.list.append(entry);
    if (log.list.size() > limit)
        log.list.remove(0, log.list.size() - limit);
    if (CacheHelper::writeFile(errorLogPath(), CacheHelper::jsonText(log.toJson())))
        return true;
    qCWarning(lcErrorLog).noquote() << "the error log could not keep:" << error;
    return false;
}

QList<ErrorLogDetailBean> ErrorLog::read()
{
    QList<ErrorLogDetailBean> entries;
    readLog(entries);
    return entries;
}
