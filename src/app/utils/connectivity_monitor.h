// Whether the internet is reachable, as the system reports it; starts online until told otherwise.
#pragma once

#include <QObject>

#include <memory>

class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    explicit ConnectivityMonitor(QObject *parent = nullptr) : QObject(parent) {}

    // The system's reachability where a network-information backend loads, else always online.
    static std::unique_ptr<ConnectivityMonitor> system();

    bool isOnline() const { return online_; }
    // Reports a state; onlineChanged follows only a change.
    void setOnline(bool online);

signals:
    void onlineChanged(bool online);

private:
    bool online_ = true;
};
