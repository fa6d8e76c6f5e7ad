/*
 * Turns the platform's reachability into one online flag and a signal for its changes. system()
 * loads a backend, sets the flag from the present state, then passes later reports to setOnline(),
 * which drops repeats.
 */
#include "app/utils/connectivity_monitor.h"

#include <QNetworkInformation>

void ConnectivityMonitor::setOnline(bool online)
{
    // Unknown followed by Online maps to true twice, so that step emits nothing.
    if (online_ == online)
        return;
    online_ = online;
    emit onlineChanged(online);
}

std::unique_ptr<ConnectivityMonitor> ConnectivityMonitor::system()
{
    auto monitor = std::make_unique<ConnectivityMonitor>();
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return monitor;
    QNetworkInformation *information = QNetworkInformation::instance();
    // Unknown counts as reachable: a backend that cannot tell must not stop uploads for good.
    const auto reachable = [](QNetworkInformation::Reachability reachability) {
        return reachability == QNetworkInformation::Reachability::Online
               || reachability == QNetworkInformation::Reachability::Unknown;
    };
    monitor->setOnline(reachable(information->reachability()));
    // With the monitor as the connection's context, destroying it disconnects the lambda before
    // its raw pointer dangles.
    QObject::connect(information, &QNetworkInformation::reachabilityChanged, monitor.get(),
                     [target = monitor.get(), reachable](QNetworkInformation::Reachability reachability) {
                         target->setOnline(reachable(reachability));
                     });
    return monitor;
}
