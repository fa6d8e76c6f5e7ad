#include "kesql/kesql_client.h"

#include "framing/kesql_socket_package.h"
#include "framing/kesql_socket_reader.h"
#include "framing/loopback_peer.h"
#include "json_input/json_input.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QPromise>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

Q_LOGGING_CATEGORY(lcKesqlClient, "tagwell.kesql.client", QtInfoMsg)

using Json = nlohmann::ordered_json;

namespace kesql_client_detail {

template <typename T>
void resolve(const std::shared_ptr<QPromise<T>> &promise, T value)
{
    promise->addResult(std::move(value));
    promise->finish();
}

template <typename T>
void reject(const std::shared_ptr<QPromise<T>> &promise, const QString &message)
{
    promise->setException(std::make_exception_ptr(KesqlException(message)));
    promise->finish();
}

template <typename T>
std::shared_ptr<QPromise<T>> started()
{
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// No reply, or an error without a result: none (the error is not raised).
std::optional<Json> safePickResult(const std::optional<ResponsePayload> &reply)
{
    if (!reply || (reply->error && !reply->result))
        return std::nullopt;
    return reply->result;
}

} // namespace kesql_client_detail

using namespace kesql_client_detail;

KesqlClient::KesqlClient(QString address, Options options)
    : m_address(std::move(address)), m_options(std::move(options)),
      m_pool(new ExpiringResponsePayloadList(m_options.replyLifetimeMs, this))
{
}

KesqlClient::~KesqlClient()
{
    breakConnection(QStringLiteral("client destroyed"));
}

namespace kesql_client_detail {
constexpr int kConnectRetryMs = 20;
}

QFuture<std::shared_ptr<KesqlClient>> KesqlClient::connect(const QString &address, Options options)
{
    auto promise = started<std::shared_ptr<KesqlClient>>();
    std::shared_ptr<KesqlClient> client(new KesqlClient(address, std::move(options)));
    auto fail = [client, promise](const QString &error) {
        qCWarning(lcKesqlClient).noquote() << "❌ Failed to connect to " + client->m_address + ": " + error;
        reject(promise, error);
    };
    const QStringList parts = client->m_address.split(u':');
    if (parts.size() != 2) {
        fail(QStringLiteral("Invalid address format. Expected host:port"));
        return promise->future();
    }
    bool ok = false;
    const uint port = parts[1].toUInt(&ok, 10);
    if (!ok || port > std::numeric_limits<quint16>::max()) {
        fail(QStringLiteral("Invalid port number: ") + parts[1]);
        return promise->future();
    }
    auto *socket = new QTcpSocket(client.get());
    client->m_socket = socket;
    QElapsedTimer since;
    since.start();
    QObject::connect(socket, &QTcpSocket::connected, client.get(), [client, promise, parts, port, fail] {
        if (!LoopbackPeer::isThisUser(*client->m_socket)) {
            const QString why = LoopbackPeer::strangerText(*client->m_socket);
            QObject::disconnect(client->m_socket, nullptr, client.get(), nullptr);
            client->m_socket->abort();
            fail(why);
            return;
        }
        qCInfo(lcKesqlClient).noquote() << "✅ Connected to " + parts[0] + ":" + QString::number(port);
        auto *reader = new KesqlSocketReader(client->m_socket, client.get());
        KesqlClient *raw = client.get();
        reader->read({CallMode::peerPackage,
                      [raw](const KesqlSocketPackage &m) { return raw->onMessage(m.payload, m.flag); },
                      [raw](const QString &why) { raw->breakConnection(why); },
                      [raw](const QString &why) {
                          raw->breakConnection(why.isEmpty() ? QStringLiteral("socket disconnected: ") + raw->m_address
                                                             : why);
                      }});
        // The handlers hold the client; dropping them ends the ownership cycle.
        QObject::disconnect(client->m_socket, nullptr, client.get(), nullptr);
        resolve(promise, client);
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, client.get(),
                     [client, fail, socket, since, host = parts[0], port](QAbstractSocket::SocketError error) {
                         if (error == QAbstractSocket::ConnectionRefusedError
                             && since.elapsed() < client->m_options.connectDelayMs) {
                             QTimer::singleShot(kConnectRetryMs, client.get(),
                                                [socket, host, port] { socket->connectToHost(host, quint16(port)); });
                             return;
                         }
                         QObject::disconnect(socket, nullptr, client.get(), nullptr);
                         fail(socket->errorString());
                     });
    socket->connectToHost(parts[0], quint16(port));
    return promise->future();
}

qint64 KesqlClient::nextId()
{
    const qint64 id = ++m_idCounter;
    if (id > kMaxId)
        m_idCounter = 0;
    return id;
}

QString KesqlClient::send(const QString &method, Json params, qint64 id)
{
    if (!m_broken.isEmpty())
        return m_broken;
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState || m_socket->peerAddress().isNull())
        return QStringLiteral("socket disconnected: ") + m_address;
    const Json message = Json::array({RequestPayload::newRequestPayload(std::move(params), id, method).toJson()});
    const std::string text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    // The whole message goes into the socket in one write, so concurrent requests never interleave.
    const QByteArray bytes =
        KesqlSocketPackage::messageBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    if (m_socket->write(bytes) != bytes.size())
        return m_socket->errorString();
    m_socket->flush();
    return {};
}

bool KesqlClient::onMessage(const QByteArray &payload, quint32 flag)
{
    std::vector<ResponsePayloadWithOpcode> replies;
    try {
        QString error;
        Json json = JsonInput::parse(payload, &error);
        if (json.is_discarded())
            throw KesqlException(error);
        if (!json.is_array())
            throw KesqlException(QStringLiteral("reply is not a JSON array"));
        for (Json &element : json)
            replies.push_back({ResponsePayload::fromJson(std::move(element)), flag});
    } catch (const std::exception &e) {
        breakConnection(QStringLiteral("malformed reply: ") + QString::fromUtf8(e.what()));
        return false;
    }
    for (auto &reply : replies)
        m_pool->add(std::move(reply));
    dispatch();
    return true;
}

void KesqlClient::wait(qint64 id, Waiter waiter)
{
    if (m_options.replyTimeoutMs > 0) {
        waiter.timer = new QTimer(this);
        waiter.timer->setSingleShot(true);
        QObject::connect(waiter.timer, &QTimer::timeout, this, [this, id] {
            auto it = m_waiters.find(id);
            if (it == m_waiters.end())
                return;
            Waiter w = std::move(it->second);
            m_waiters.erase(it);
            w.timer->deleteLater();
            w.timedOut();
        });
        waiter.timer->start(m_options.replyTimeoutMs);
    }
    m_waiters.emplace(id, std::move(waiter));
    dispatch(); // replies may already be in the pool
}

void KesqlClient::dispatch()
{
    std::vector<std::pair<qint64, std::vector<ResponsePayloadWithOpcode>>> ready;
    for (auto &[id, waiter] : m_waiters) {
        auto taken = m_pool->take(id);
        if (!taken.empty())
            ready.emplace_back(id, std::move(taken));
    }
    for (auto &[id, replies] : ready) {
        auto it = m_waiters.find(id);
        if (it == m_waiters.end())
            continue;
        const bool last = std::any_of(replies.begin(), replies.end(), [](const auto &r) { return r.opcode == 0; });
        if (last) {
            Waiter w = std::move(it->second);
            m_waiters.erase(it);
            if (w.timer)
                w.timer->deleteLater();
            w.replies(std::move(replies), true);
        } else {
            if (it->second.timer)
                it->second.timer->start(); // the time-out counts from the last reply
            auto deliver = it->second.replies;
            deliver(std::move(replies), false);
        }
    }
}

void KesqlClient::breakConnection(const QString &reason)
{
    if (m_broken.isEmpty())
        m_broken = reason;
    if (!m_waiters.empty())
        qCWarning(lcKesqlClient).noquote() << "failing" << m_waiters.size() << "waiting requests:" << reason;
    auto waiters = std::move(m_waiters);
    m_waiters.clear();
    for (auto &[id, w] : waiters) {
        if (w.timer)
            w.timer->deleteLater();
        w.failed(reason);
    }
    if (m_socket && m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->abort();
}

QFuture<std::optional<ResponsePayload>> KesqlClient::singleReply(const QString &method, Json params)
{
    auto promise = started<std::optional<ResponsePayload>>();
    const qint64 id = nextId();
    if (const QString error = send(method, std::move(params), id); !error.isEmpty()) {
        reject(promise, error);
        return promise->future();
    }
    auto collected = std::make_shared<std::vector<ResponsePayloadWithOpcode>>();
    auto first = [collected]() -> std::optional<ResponsePayload> {
        return collected->empty() ? std::nullopt : std::optional(collected->front().payload);
    };
    wait(id, {[collected, promise, first](std::vector<ResponsePayloadWithOpcode> &&replies, bool last) {
                  for (auto &r : replies)
                      collected->push_back(std::move(r));
                  if (last)
                      resolve(promise, first());
              },
              [promise, first] { resolve(promise, first()); },
              [promise](const QString &reason) { reject(promise, reason); }});
    return promise->future();
}

QFuture<std::optional<ResponsePayload>> KesqlClient::addConnection(const QString &dsn, const QString &name)
{
    return singleReply(QStringLiteral("kesql_addConnection"), Json{{"dsn", dsn.toStdString()}, {"name", name.toStdString()}})
        .then([](std::optional<ResponsePayload> reply) -> std::optional<ResponsePayload> {
            if (!reply)
                return std::nullopt;
            return reply->copy(reply->error, safePickResult(reply));
        });
}

QFuture<std::optional<ResponsePayload>> KesqlClient::removeConnection(const QString &name)
{
    return singleReply(QStringLiteral("kesql_removeConnection"), Json{{"name", name.toStdString()}})
        .then([](std::optional<ResponsePayload> reply) -> std::optional<ResponsePayload> {
            if (!reply)
                return std::nullopt;
            return reply->copy(reply->error, safePickResult(reply));
        });
}

QFuture<QList<KesqltConnection>> KesqlClient::listConnections()
{
    return singleReply(QStringLiteral("kesql_listConnections"), Json::object())
        .then([](std::optional<ResponsePayload> reply) {
            QList<KesqltConnection> connections;
            const auto result = safePickResult(reply);
            if (!result || !result->is_array())
                return connections;
            for (const Json &pair : *result) {
                if (!pair.is_array() || pair.size() < 2 || !pair[0].is_string() || !pair[1].is_string())
                    throw KesqlException(QStringLiteral("connection list entry is not a pair of texts"));
                connections.append({QString::fromStdString(pair[0].get<std::string>()),
                                    QString::fromStdString(pair[1].get<std::string>())});
            }
            return connections;
        });
}

QFuture<void> KesqlClient::querySql(const QString &connection, const QString &sql,
                                    std::function<void(const QuerySqlResult &)> onResult,
                                    std::function<void(const QString &)> onError)
{
    auto promise = started<void>();
    const qint64 id = nextId();
    if (const QString error = send(QStringLiteral("kesql_querySql"),
                                   Json{{"connection", connection.toStdString()}, {"sql", sql.toStdString()}}, id);
        !error.isEmpty()) {
        reject(promise, error);
        return promise->future();
    }
    // Replies are consumed here, so their (possibly large) row lists are moved, never copied.
    auto emitReply = [onResult, onError](ResponsePayload &reply) {
        if (!reply.result) {
            onResult({QStringLiteral("error"), std::nullopt, reply.error});
            return;
        }
        Json &result = *reply.result;
        const std::string part = result.is_object() ? result.value("part", "") : "";
        Json data;
        if (result.is_object())
            if (const auto it = result.find("data"); it != result.end())
                data = std::move(*it);
        if (part == "columns" || part == "column_types") {
            Json texts = Json::array();
            if (data.is_array())
                for (const Json &v : data)
                    texts.push_back(v.is_string() ? v.get<std::string>() : v.dump());
            onResult({QString::fromStdString(part), std::move(texts), std::nullopt});
        } else if (part == "data") {
            onResult({QStringLiteral("data"), std::move(data), std::nullopt});
        } else if (part == "empty") {
            onResult({QStringLiteral("empty"), std::nullopt, std::nullopt});
        } else if (onError) {
            onError(QStringLiteral("unknown query part: ") + QString::fromStdString(part));
        }
    };
    wait(id, {[promise, emitReply](std::vector<ResponsePayloadWithOpcode> &&replies, bool last) {
                  for (auto &r : replies)
                      emitReply(r.payload);
                  if (last)
                      promise->finish();
              },
              [promise, id] { reject(promise, QStringLiteral("Timeout waiting for response with id: %1").arg(id)); },
              [promise](const QString &reason) { reject(promise, reason); }});
    return promise->future();
}

QFuture<std::optional<QString>> KesqlClient::close()
{
    return singleReply(QStringLiteral("kesql_stopServer"), Json{{"address", m_address.toStdString()}})
        .then(this, [this](std::optional<ResponsePayload> reply) -> std::optional<QString> {
            if (m_socket)
                m_socket->disconnectFromHost();
            m_broken = QStringLiteral("client closed");
            const auto result = safePickResult(reply);
            if (!result || !result->is_string())
                return std::nullopt;
            return QString::fromStdString(result->get<std::string>());
        });
}
