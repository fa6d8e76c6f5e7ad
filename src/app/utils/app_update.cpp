/*
 * Asks the server for its latest release, keeps the answer in AppUpdate::latest and decides
 * whether the installed hook gets to show a dialog. check() sends the request and its continuation
 * decides, going from failure to version, hook and daily reminder. Until setDialogHook() has
 * installed a hook no check shows a dialog, though latest is still filled.
 */
#include "app/utils/app_update.h"

#include "app/app_version.h"
#include "app/net/net_client.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"
#include "app/utils/time_util.h"

#include <nlohmann/json.hpp>

namespace {

// Held inside a function, so the hook is built on the first call, whatever the order in which
// static objects elsewhere are built. It starts empty.
std::function<void(const AppUpdate::DialogRequest &)> &updateDialogHook()
{
    static std::function<void(const AppUpdate::DialogRequest &)> hook;
    return hook;
}

} // namespace

bool AppUpdate::isNewer(const QString &candidate, const QString &current)
{
    const QStringList ours = current.split(QLatin1Char('.'));
    const QStringList theirs = candidate.split(QLatin1Char('.'));
    // A missing or non-numeric part counts as 0, so 1.2 equals 1.2.0; 1.10 beats 1.9 because 10 is
    // more than 9.
    for (qsizetype i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
        const qlonglong a = theirs.value(i).trimmed().toLongLong();
        const qlonglong b = ours.value(i).trimmed().toLongLong();
        if (a != b)
            return a > b;
    }
    return false;
}

void AppUpdate::setDialogHook(std::function<void(const DialogRequest &)> hook)
{
    updateDialogHook() = std::move(hook);
}

QFuture<AppUpdate::Result> AppUpdate::check(bool checkTip, bool silence)
{
    NetClient::Options options;
    options.showErrorToast = false;
    options.queryParameters.addQueryItem(QStringLiteral("platform"), QStringLiteral("WINDOWS"));
    options.queryParameters.addQueryItem(QStringLiteral("platformtype"), QStringLiteral("X64"));
    if (silence) {
        options.queryParameters.addQueryItem(QStringLiteral("modes"), QStringLiteral("TIP"));
        options.queryParameters.addQueryItem(QStringLiteral("modes"), QStringLiteral("FORCE"));
    }
    QFuture<std::optional<NetResponse>> answer =
        netClient().get<NetResponse>(QStringLiteral("/api/v1/version/latest"), {}, options);
    if (!silence)
        answer = AppOverlay::behindLoading(answer);
    return answer.then(&netClient(), [checkTip, silence](std::optional<NetResponse> envelope) {
        if (!envelope || envelope->failure()) {
            latest = VersionBean();
            // A manual check asked for an answer: a failed request is not "latest version".
            if (!silence)
                AppOverlay::toastKey(QStringLiteral("dialog_net_error"));
            return Result::failed;
        }
        latest = envelope->data && envelope->data->is_object() ? VersionBean::fromJson(*envelope->data) : VersionBean();
        if (latest.version.isEmpty())
            return Result::nothingShown;
        const bool newer = isNewer(latest.version, QString::fromLatin1(AppVersion::text));
        if ((silence && !newer) || !updateDialogHook())
            return Result::nothingShown;
        if (checkTip && silence && latest.mode == QLatin1String("TIP") && latest.tip_days()) {
            // The stored text joins version and day: a repeat on the same day stays quiet, while
            // another version or the next day is offered again. It is saved before the hook runs,
            // so a dialog closed unanswered still counts as the day's reminder.
            const QString day = latest.version + TimeUtil::now_yyyyMMdd();
            if (day == AppSettings::updateVersionDay.get())
                return Result::nothingShown;
            SettingWrite::logged(AppSettings::updateVersionDay.set(day), "the day of the update check");
        }
        updateDialogHook()(
            {latest.content, latest.mode == QLatin1String("FORCE"), !silence, latest.link, latest.version});
        return Result::shown;
    });
}
