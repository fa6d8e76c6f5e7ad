// The sending end of one page stream: the connection to the print library's listener, the pages cut
// into packages, each sent only after the previous one was acknowledged. Nothing here waits: every step
// goes on from the socket's signals and timers, and the caller learns the end through a future.
#pragma once

#include <QFuture>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <optional>
#include <stdexcept>

// The stream cannot go on: connection lost, stopped by the library, or the listener is another user's.
class PrintStreamError : public std::runtime_error {
public:
    explicit PrintStreamError(const QString &text) : std::runtime_error(text.toStdString()) {}
};

class PrintSocketHandler : public QObject {
    Q_OBJECT
public:
    static constexpr int replyTimeoutMs = 5000;
    static constexpr int connectAttemptMs = 1000;
    static constexpr int connectRetryMs = 50;

    PrintSocketHandler(QString host, quint16 port);
    // A step still under way fails rather than being left to look finished.
    ~PrintSocketHandler() override;

    // Connects, trying again every 50 ms while the library starts listening, and makes sure the listener
    // belongs to this user: a port on the loopback is open to every user of the machine, and a page sent to
    // another user's listener would be theirs. Gives up when `gaveUp` turns true (the library's call ended)
    // or the window runs out. The future fails with PrintStreamError.
    QFuture<void> connectToLibrary(std::function<bool()> gaveUp, int connectWindowMs = 5000);

    // Sends one page, each package after the last one's answer; a package left unanswered for the reply
    // time-out is followed by the next one all the same. The last page closes the connection. The future
    // fails with PrintStreamError when the connection is gone or the library says stop; the stream is then
    // closed and nothing more is sent. One page at a time.
    QFuture<void> write(const QByteArray &page, bool isLastPage);

    QString host() const { return host_; }
    quint16 port() const { return port_; }
    bool isClosed() const { return closed_; }
    // The last answer received and not yet accepted.
    std::optional<QByteArray> latestReply() const { return latestReply_; }
    // How long a package waits for its answer before the next one goes; tests shorten it.
    void setReplyTimeout(int ms) { replyTimeoutMs_ = ms; }

private:
    using Done = std::function<void(std::optional<QString> failure)>;

    void tryConnect();
    void connectFailed();
    void checkListener();
    // Calls `then` once an answer byte is held (true), or on silence or a lost connection (false).
    void awaitReply(std::function<void(bool held)> then);
    void replyEnded(bool held);
    void sendPackage();
    // Makes `done_` the end of a new step: its future fails with the text `finish` is given, if any.
    QFuture<void> beginStep();
    void finish(std::optional<QString> failure);
    void close();
    QString address() const;

    QString host_;
    quint16 port_;
    QTcpSocket socket_;
    QTimer attemptTimer_;
    QTimer retryTimer_;
    QTimer replyTimer_;
    std::optional<QByteArray> latestReply_;
    int replyTimeoutMs_ = replyTimeoutMs;
    bool connected_ = false;
    bool closed_ = false;

    // The step under way: the connection or one page.
    Done done_;
    std::function<bool()> gaveUp_;
    qint64 connectDeadline_ = 0;
    QList<QByteArray> packages_;
    bool lastPage_ = false;
    std::function<void(bool)> onReply_;
};
