// The headers every request of the API client carries, read at send time.
#pragma once

#include <QNetworkRequest>
#include <QString>

class NetInterceptor {
public:
    // Sets the API headers on a request bound for the API at `baseOrigin`; the token goes only to the
    // origin that issued it, and only when that is the API's.
    static void onRequest(QNetworkRequest &request, const QString &baseOrigin);
};
