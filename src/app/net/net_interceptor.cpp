/*
 * Stamps the API headers on an outgoing request, reading settings and token anew on each call, and
 * adds the token after comparing the request's origin with the API's and with the token's issuer.
 */
#include "app/net/net_interceptor.h"

#include "app/app_version.h"
#include "app/net/net_host.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"

#include <QDateTime>

void NetInterceptor::onRequest(QNetworkRequest &request, const QString &baseOrigin)
{
    request.setRawHeader("x-app", "tagwell");
    request.setRawHeader("x-locale", netLocaleName(LocaleUtil::getNetLocale()).toLatin1());
    request.setRawHeader("x-locale-fallback", "en_US");
    request.setRawHeader("x-time", QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
    request.setRawHeader("x-platform", "DESKTOP");
    request.setRawHeader("x-app-version", AppVersion::text);
    const QString device = AppSettings::netDevice.get();
    // Base64 keeps text outside ASCII fit for a header value.
    if (!device.isEmpty())
        request.setRawHeader("x-device-info", device.toUtf8().toBase64());
    const QString token = CacheUtil::getToken();
    const QString origin = NetHost::originOf(request.url());
    // The empty check matters because an address without a host would otherwise equal an empty
    // baseOrigin.
    if (!token.isEmpty() && !origin.isEmpty() && origin == baseOrigin
        && NetHost::sharesSession(AppSettings::tokenOrigin.get(), origin))
        request.setRawHeader("Authorization", token.toUtf8());
}
