// The application's side of the SQL bridge: JSON-RPC over one framed loopback connection.
#pragma once

#include "kesql/expiring_response_payload_list.h"
#include "kesql/kesql_types.h"

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class QTcpSocket;
class QTimer;

class KesqlClient : public QObject {
    Q_OBJECT
public:
    struct Options {
        int replyTimeoutMs = 0;     // counted from the last reply; zero or less: no limit
        // The server has just been started and may not listen yet: a refused connection is tried
        // again until this much time has passed.
        int connectDelayMs = 1000;
        int replyLifetimeMs = 20000; // how long a reply nobody took stays in the pool
    };

    static constexpr qint64 kMaxId = 100000000;

    // Yields a connected client that is reading replies, or fails with KesqlException. A listener that
    // belongs to another user is left before a request is sent: requests carry database passwords.
    static QFuture<std::shared_ptr<KesqlClient>> connect(const QString &address, Options options);

    ~KesqlClient() override;

    QFuture<std::optional<ResponsePayload>> addConnection(const QString &dsn, const QString &name);
    QFuture<std::optional<ResponsePayload>> removeConnection(const QString &name);
    QFuture<QList<KesqltConnection>> listConnections();
    // Sends the query and calls onResult per streamed part and onError per reply it cannot read; the
    // future ends after the last reply, or fails on a time-out or a lost connection.
    QFuture<void> querySql(const QString &connection, const QString &sql,
                           std::function<void(const QuerySqlResult &)> onResult,
                           std::function<void(const QString &)> onError = {});
    // Asks the server to stop, closes the socket and yields the server's answer.
    QFuture<std::optional<QString>> close();

    QString address() const { return m_address; }
    qint64 nextId();
    void setIdCounter(qint64 value) { m_idCounter = value; }
    const ExpiringResponsePayloadList &pool() const { return *m_pool; }

private:
    struct Waiter {
        std::function<void(std::vector<ResponsePayloadWithOpcode> &&replies, bool last)> replies;
        std::function<void()> timedOut;
        std::function<void(const QString &reason)> failed;
        QTimer *timer = nullptr;
    };

    KesqlClient(QString address, Options options);

    // Writes the request as one framed message; returns the failure text, empty on success.
    QString send(const QString &method, nlohmann::ordered_json params, qint64 id);
    void wait(qint64 id, Waiter waiter);
    void dispatch();
    bool onMessage(const QByteArray &payload, quint32 flag);
    // The connection can no longer be trusted: fail every waiting request now.
    void breakConnection(const QString &reason);
    QFuture<std::optional<ResponsePayload>> singleReply(const QString &method, nlohmann::ordered_json params);

    QString m_address;
    Options m_options;
    QTcpSocket *m_socket = nullptr;
    ExpiringResponsePayloadList *m_pool;
    qint64 m_idCounter = 0;
    std::map<qint64, Waiter> m_waiters;
    QString m_broken;
};
