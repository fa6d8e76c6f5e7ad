/*
 * Decides which origins requests and tokens may go to, and finds the fastest of several hosts. The
 * environment override, the custom host and the race candidates pass through acceptedHost, which
 * reduces them to the form originOf gives, so origins can be compared as plain text. check starts
 * a race whose shared state travels through the callbacks of probeNext, one probe at a time. When
 * the candidates run out, the winner is stored first, then the client is reconfigured, and last
 * the returned future finishes.
 */
#include "app/net/net_host.h"

#include "app/bean/err_locale_bean.h"
#include "app/net/net_client.h"
#include "app/utils/cache/settings.h"
#include "app/utils/setting_write.h"

#include <QHostAddress>

#include <nlohmann/json.hpp>

QString NetHost::globalHost()
{
    return QStringLiteral(TAGWELL_GLOBAL_API);
}

QString NetHost::regionalHost()
{
    return QStringLiteral(TAGWELL_REGIONAL_API);
}

std::optional<QString> NetHost::acceptedHost(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    // Extra parts refuse the text instead of being dropped silently; a lone slash as path is let
    // through and removed by originOf.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")))
        return std::nullopt;
    const QString host = url.host().toLower();
    // The name localhost is no IP literal, so it is compared as text, while the two loopback
    // addresses are compared after parsing.
    const bool loopback = host == QLatin1String("localhost") || QHostAddress(host) == QHostAddress::LocalHost
                          || QHostAddress(host) == QHostAddress::LocalHostIPv6;
    if (url.scheme() != QLatin1String("https") && !(url.scheme() == QLatin1String("http") && loopback))
        return std::nullopt;
    return originOf(url);
}

QString NetHost::originOf(const QUrl &url)
{
    if (url.host().isEmpty())
        return {};
    // The port stays as written, so an origin with an explicit :443 differs as text from the same
    // host without it.
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

bool NetHost::sharesSession(const QString &tokenOrigin, const QString &origin)
{
    // Without this check two empty origins would count as equal and share a token.
    if (tokenOrigin.isEmpty() || origin.isEmpty())
        return false;
    if (tokenOrigin == origin)
        return true;
    // Product hosts match by exact text, so the build settings must be spelled the way originOf
    // writes an origin.
    const auto isProductHost = [](const QString &host) { return host == globalHost() || host == regionalHost(); };
    return isProductHost(tokenOrigin) && isProductHost(origin);
}

std::optional<QString> NetHost::developmentHost()
{
    return acceptedHost(qEnvironmentVariable(developmentVariable));
}

std::optional<QString> NetHost::developmentHostRefusal()
{
    const QString value = qEnvironmentVariable(developmentVariable);
    if (value.isEmpty() || developmentHost())
        return std::nullopt;
    // Both values go in through one arg call, so a %1 or %2 inside the variable's text is not
    // replaced in turn.
    return QStringLiteral("%1=%2 is refused: the API host must be an https origin, or http on 127.0.0.1, ::1 or "
                          "localhost; nothing was sent to it or to any other host")
        .arg(QLatin1String(developmentVariable), value);
}

namespace {

// State of one race, kept alive by the callback of the pending probe; bestMs means nothing until
// best is set.
struct Race {
    QStringList candidates;
    int limitMs = 0;
    qsizetype next = 0;
    std::optional<QString> best;
    qint64 bestMs = 0;
    QPromise<void> promise;
};

void probeNext(const std::shared_ptr<Race> &race)
{
    if (race->next == race->candidates.size()) {
        // With no winner the stored host stays as it was, and the future finishes all the same.
        if (race->best) {
            SettingWrite::logged(AppSettings::host.set(*race->best), "the fastest host");
            netClient().configNet();
        }
        race->promise.finish();
        return;
    }
    // The index moves on before the probe starts, so a refused candidate is skipped by the call
    // below and the recursion ends at the list's size.
    const auto candidate = NetHost::acceptedHost(race->candidates.at(race->next++));
    if (!candidate) {
        probeNext(race);
        return;
    }
    const qint64 start = netClient().now();
    NetClient::Mapper<qsizetype> count = [](const NetClient::Json &data) {
        qsizetype locales = 0;
        // A payload that is not a list counts as zero locales, which cannot win the race.
        for (const auto &entry : data.is_array() ? data : NetClient::Json::array()) {
            LocalBean::fromJson(entry);
            ++locales;
        }
        return locales;
    };
    netClient()
        .getSimple<qsizetype>(*candidate + QLatin1String(NetHost::probePath), count, false, race->limitMs)
        .then(&netClient(), [race, start, candidate](std::optional<qsizetype> locales) {
            const qint64 elapsed = netClient().now() - start;
            // The comparison is strict, so on a tie of 120 ms each the earlier candidate stays.
            if (locales && *locales > 0 && (!race->best || elapsed < race->bestMs)) {
                race->best = candidate;
                race->bestMs = elapsed;
            }
            probeNext(race);
        });
}

} // namespace

QFuture<void> NetHost::check(const QStringList &candidates, int limitMs)
{
    // A refused development variable skips the race too, so no probe leaves for another host. The
    // caller gets a future that is already finished.
    if (developmentHost() || developmentHostRefusal() || acceptedHost(AppSettings::hostCustom.get())) {
        QPromise<void> done;
        done.start();
        done.finish();
        return done.future();
    }
    auto race = std::make_shared<Race>();
    race->candidates = candidates;
    race->limitMs = limitMs;
    race->promise.start();
    QFuture<void> future = race->promise.future();
    probeNext(race);
    return future;
}
