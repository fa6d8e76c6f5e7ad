#include "app/utils/cache/db/upload_holds.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/user_util.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/folder_sync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcUploadHolds, "tagwell.templates")

namespace {

using Json = nlohmann::ordered_json;

constexpr const char *keptKey = "keptFor";
constexpr const char *refusedKey = "refused";
constexpr const char *statusKey = "status";

// The holds by local id; an empty object when there are none.
Json readHolds()
{
    return CacheHelper::readOwnJson(UploadHolds::path(), Json::object(), QStringLiteral("upload holds"));
}

bool writeHolds(const Json &holds)
{
    const QString path = UploadHolds::path();
    if (holds.empty() && !QFileInfo::exists(path))
        return true;
    if (writeWhole(path, QByteArray::fromStdString(holds.dump())))
        return true;
    qCWarning(lcUploadHolds).noquote() << path << "could not be written";
    return false;
}

const Json *holdOf(const Json &holds, const QString &db_id)
{
    const auto found = holds.find(db_id.toStdString());
    return found != holds.end() && found->is_object() ? &*found : nullptr;
}

QString textAt(const Json &hold, const char *key)
{
    const auto found = hold.find(key);
    return found != hold.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

std::optional<qint64> integerAt(const Json &hold, const char *key)
{
    const auto found = hold.find(key);
    return found != hold.end() && found->is_number_integer() ? std::optional<qint64>(found->get<qint64>()) : std::nullopt;
}

} // namespace

QString UploadHolds::refusalText(const QString &title, int status)
{
    if (status == 413)
        return LocaleTextUtil::text("failure_upload_too_large").arg(title);
    return LocaleTextUtil::text("failure_upload_refused").arg(title, QString::number(status));
}

std::optional<QString> UploadHolds::refusalOf(const QString &db_id, qint64 timestamp, const QString &title)
{
    const std::optional<Refusal> held = refusal(db_id, timestamp);
    return held ? std::optional<QString>(refusalText(title, held->status)) : std::nullopt;
}

QString UploadHolds::account()
{
    if (!UserUtil::currentUser().id.isEmpty())
        return UserUtil::currentUser().id;
    const std::optional<UserBean> stored = CacheUtil::getUserData();
    return stored ? stored->id : QString();
}

QString UploadHolds::path()
{
    return QDir(CacheDBUtil::dbPath()).filePath(QLatin1String(fileName));
}

bool UploadHolds::keepFor(const QList<qint64> &ids, const QString &account)
{
    if (ids.isEmpty())
        return true;
    Json holds = readHolds();
    for (const qint64 id : ids) {
        Json &hold = holds[std::to_string(id)];
        if (!hold.is_object())
            hold = Json::object();
        if (textAt(hold, keptKey).isEmpty())
            hold[keptKey] = account.toStdString();
    }
    return writeHolds(holds);
}

std::optional<QString> UploadHolds::keptFor(const QString &db_id)
{
    const Json holds = readHolds();
    const Json *hold = holdOf(holds, db_id);
    const QString account = hold ? textAt(*hold, keptKey) : QString();
    return account.isEmpty() ? std::nullopt : std::optional<QString>(account);
}

bool UploadHolds::mayUpload(const QString &db_id, qint64 timestamp, const QString &account)
{
    const Json holds = readHolds();
    const Json *hold = holdOf(holds, db_id);
    if (!hold)
        return true;
    const QString keptFor = textAt(*hold, keptKey);
    // Another account's edit would go over that account's cloud copy, or into a stranger's account.
    if (!keptFor.isEmpty() && keptFor != account)
        return false;
    return integerAt(*hold, refusedKey) != timestamp;
}

bool UploadHolds::refuse(const QString &db_id, const Refusal &refusal)
{
    Json holds = readHolds();
    Json &hold = holds[db_id.toStdString()];
    if (!hold.is_object())
        hold = Json::object();
    hold[refusedKey] = refusal.timestamp;
    hold[statusKey] = refusal.status;
    return writeHolds(holds);
}

std::optional<UploadHolds::Refusal> UploadHolds::refusal(const QString &db_id, qint64 timestamp)
{
    const Json holds = readHolds();
    const Json *hold = holdOf(holds, db_id);
    if (!hold || integerAt(*hold, refusedKey) != timestamp)
        return std::nullopt;
    return Refusal{timestamp, int(integerAt(*hold, statusKey).value_or(0))};
}

void UploadHolds::forgetAllBut(const QList<qint64> &liveIds)
{
    if (!QFileInfo::exists(path()))
        return;
    QSet<std::string> live;
    for (const qint64 id : liveIds)
        live.insert(std::to_string(id));
    const Json holds = readHolds();
    Json kept = Json::object();
    for (auto it = holds.begin(); it != holds.end(); ++it)
        if (live.contains(it.key()))
            kept[it.key()] = it.value();
    if (kept.size() == holds.size())
        return;
    if (kept.empty())
        CacheHelper::deleteFile(path());
    else
        (void)writeHolds(kept);
}
