// The QR view's controller: a one-time ticket from the server, polled every 2 seconds until the phone app
// confirmed it or it expired.
#pragma once

#include "views/login/login_timer.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class EventBus;

class LoginCodeUtil {
public:
    static constexpr int kPollMs = 2000;

    // A sign-in is told through bus.
    explicit LoginCodeUtil(EventBus &bus);

    // Asks for a new ticket; the old one, its expiry and the polling stay until one arrives.
    QFuture<void> loadData();
    // One poll of the current ticket.
    QFuture<void> checkData();
    void startPolling();
    void stopPolling();
    void close() { stopPolling(); }
    bool isPolling() const;
    void saveData();

    QString ticket;
    bool expired = false;
    std::function<void()> rebuildCallback;

private:
    void rebuild();

    std::unique_ptr<LoginTimer> timer_;
    QObject guard_;
    EventBus &bus_;
};
