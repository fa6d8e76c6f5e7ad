// The sending end of one page stream: the connection to the print library's listener, the pages cut
// into packages, each sent only after the previous one was acknowledged.
#pragma once

#include "bospry/kivlib_api_impl.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTcpSocket>

#include <functional>
#include <optional>
#include <stdexcept>

// The stream cannot go on: connection lost, stopped by the library, or no answer in time.
class PrintStreamError : public std::runtime_error {
public:
    explicit PrintStreamError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class PrintSocketHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int replyTimeoutMs = 5000;

    PrintSocketHandler(QString host, quint16 port);

    // Connects, retrying while the library starts listening, and proves this client is the job's.
    // Gives up when `gaveUp` turns true (the library's call ended) or the time runs out. Throws
    // PrintStreamError.
    void connectToLibrary(const kivlib::StreamSecrets &secrets, const std::function<bool()> &gaveUp,
                          int connectWindowMs = 5000);

    // Sends one page, each package after the last one's answer; the last page closes the connection.
    // Throws PrintStreamError when the connection is gone, the library says stop or stays silent; the
    // stream is then closed and nothing more is sent.
    void write(const QByteArray &page, bool isLastPage);

    QString host() const { return host_; }
    quint16 port() const { return port_; }
    bool isClosed() const { return closed_; }
    // The last answer received and not yet accepted.
    std::optional<QByteArray> latestReply() const { return latestReply_; }
    // How long a package may wait for its answer; tests shorten it.
    void setReplyTimeout(int ms) { replyTimeoutMs_ = ms; }

private:
    // Waits until at least `bytes` answer bytes are held; false on silence or a lost connection.
    bool awaitReply(qsizetype bytes, int timeoutMs);
    [[noreturn]] void fail(const QString &text);
    void close();
    QString address() const;

    QString host_;
    quint16 port_;
    QTcpSocket socket_;
    std::optional<QByteArray> latestReply_;
    int replyTimeoutMs_ = replyTimeoutMs;
    bool connected_ = false;
    bool closed_ = false;
};
