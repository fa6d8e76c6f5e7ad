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

    QString host() const { return m_host; }
    quint16 port() const { return m_port; }
    bool isClosed() const { return m_closed; }
    // The last answer received and not yet accepted.
    std::optional<QByteArray> latestReply() const { return m_latestReply; }
    // How long a package may wait for its answer; tests shorten it.
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }

private:
    // Waits until at least `bytes` answer bytes are held; false on silence or a lost connection.
    bool awaitReply(qsizetype bytes, int timeoutMs);
    [[noreturn]] void fail(const QString &text);
    void close();
    QString address() const;

    QString m_host;
    quint16 m_port;
    QTcpSocket m_socket;
    std::optional<QByteArray> m_latestReply;
    int m_replyTimeoutMs = replyTimeoutMs;
    bool m_connected = false;
    bool m_closed = false;
};
