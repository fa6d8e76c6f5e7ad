// The developer's choice of API server for the next start: the host is stored and the application ends
// through its exit procedure.
#pragma once

#include "app/utils/cache/screen_settings.h"

#include <QFuture>
#include <QStringList>
#include <QVariant>

class HostPicker {
public:
    // The test host twice, then the regional and the global production hosts.
    static QStringList hostList();
    // The hosts a token may travel to: https, and http only on loopback.
    static QStringList offered(const QStringList &hosts);

    // Opens the kit's picker over the offered hosts; a choice goes on to choose.
    static QFuture<QVariant> show(const ScreenSettings &settings, const QStringList &hosts = hostList());
    // Asks the exit procedure's questions; only when the user lets the application end is the host
    // stored in settings (a host other than the current one also forgets the sign-in token) and the window
    // closed. True when the application ends.
    static QFuture<bool> choose(const ScreenSettings &settings, const QString &host);
};
