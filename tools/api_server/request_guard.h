// The local API server's accepting of connections, held while it has no file descriptors to spare.
#pragma once

#include <QBasicTimer>
#include <QSocketNotifier>
#include <QObject>
#include <QTcpServer>

#include <chrono>
#include <limits>

class QTcpSocket;

// A TCP server that holds accepting while it has no file descriptors to spare, then takes connections again.
class GuardedTcpServer : public QTcpServer {
public:
    // `retry`: how long accepting rests, once out of descriptors, when no connection of ours closes meanwhile.
    explicit GuardedTcpServer(std::chrono::milliseconds retry = std::chrono::seconds(1), QObject *parent = nullptr);
    // listen(), with connections accepted by this server itself.
    bool listenHeld(const QHostAddress &address, quint16 port);

protected:
    void incomingConnection(qintptr descriptor) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void acceptWaiting();
    void holdUntilAConnectionCloses();
    void takeConnectionsAgain();
    bool descriptorsToSpare() const;

    // The soft limit on open files; effectively none when unlimited.
    qintptr descriptorLimit_ = std::numeric_limits<int>::max();
    // Not accepting until a connection closes, for want of file descriptors.
    bool paused_ = false;
    QSocketNotifier *notifier_ = nullptr;
    std::chrono::milliseconds retryAfter_;
    QBasicTimer retry_;
};
