#include "kesql_server.h"

#include "kesql_query_runner.h"

#include "framing/kesql_socket_package.h"
#include "framing/kesql_socket_reader.h"
#include "framing/loopback_peer.h"
#include "json_input/json_input.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

Q_LOGGING_CATEGORY(lcKesqlServer, "tagwell.kesql.server", QtInfoMsg)

namespace {

constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerError = -32000;

QString paramText(const nlohmann::ordered_json &params, const char *key)
{
    const auto it = params.find(key);
    return it != params.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// The DSN as listings show it: everything but the password.
QString listedDsn(const KesqlDsn &dsn)
{
    auto enc = [](const QString &s) { return QString::fromLatin1(QUrl::toPercentEncoding(s)); };
    return QStringLiteral("%1://%2@%3:%4/%5")
        .arg(dsn.vendor, enc(dsn.user), enc(dsn.host), dsn.port ? QString::number(dsn.port) : QString(),
             enc(dsn.database));
}

} // namespace

KesqlServer::KesqlServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &KesqlServer::onNewConnection);
}

KesqlServer::~KesqlServer()
{
    for (const Registered &r : m_connections) {
        QSqlDatabase::database(r.connectionName, false).close();
        QSqlDatabase::removeDatabase(r.connectionName);
    }
}

bool KesqlServer::listen(const QString &host, quint16 port)
{
    // The server answers only this machine; anything else would expose the databases to the network.
    const QHostAddress address(host);
    if (!address.isLoopback()) {
        m_error = QStringLiteral("host is not a loopback address");
        return false;
    }
    m_address = host + u':' + QString::number(port);
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    return true;
}

QString KesqlServer::errorString() const
{
    return m_error;
}

QString KesqlServer::address() const
{
    return m_address;
}

void KesqlServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (!LoopbackPeer::isThisUser(*socket)) {
            qCWarning(lcKesqlServer).noquote() << "closed a connection:" << LoopbackPeer::strangerText(*socket);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        auto *reader = new KesqlSocketReader(socket, socket);
        reader->read({CallMode::peerPackage,
                      [this, socket](const KesqlSocketPackage &message) { return handleMessage(socket, message); },
                      {},
                      [socket](const QString &) { socket->deleteLater(); }});
    }
}

bool KesqlServer::handleMessage(QTcpSocket *socket, const KesqlSocketPackage &message)
{
    const Json batch = JsonInput::parse(message.payload);
    if (!batch.is_array() || batch.empty()) {
        sendError(socket, "", kInvalidRequest, QStringLiteral("kesql >>> request is not a JSON-RPC batch"));
        socket->disconnectFromHost();
        return false;
    }
    for (const Json &request : batch) {
        if (!handleRequest(socket, request)) {
            socket->disconnectFromHost();
            return false;
        }
    }
    return true;
}

bool KesqlServer::handleRequest(QTcpSocket *socket, const Json &request)
{
    const auto idIt = request.is_object() ? request.find("id") : request.end();
    const std::string id = request.is_object() && idIt != request.end() && idIt->is_string() ? idIt->get<std::string>()
                                                                                           : std::string();
    if (!request.is_object() || idIt == request.end() || !idIt->is_string() || request.value("jsonrpc", "") != "2.0"
        || !request.contains("method") || !request["method"].is_string()) {
        sendError(socket, id, kInvalidRequest, QStringLiteral("kesql >>> invalid request"));
        return false;
    }
    static const Json kEmpty = Json::object();
    const Json &params = request.contains("params") && request["params"].is_object() ? request["params"] : kEmpty;
    const std::string method = request["method"].get<std::string>();
    if (method == "kesql_addConnection") {
        const QString name = paramText(params, "name"), dsn = paramText(params, "dsn");
        if (name.isEmpty() || dsn.isEmpty()) {
            sendError(socket, id, kInvalidParams, QStringLiteral("kesql_addConnection >>> name and dsn are required"));
            return true;
        }
        QString error;
        const Json result = addConnection(name, dsn, &error);
        if (error.isEmpty())
            sendResult(socket, id, result, KesqlSocketPackage::kFlagLast);
        else
            sendError(socket, id, kServerError, QStringLiteral("kesql_addConnection >>> ") + error);
    } else if (method == "kesql_removeConnection") {
        removeConnection(paramText(params, "name"));
        sendResult(socket, id, true, KesqlSocketPackage::kFlagLast);
    } else if (method == "kesql_listConnections") {
        Json list = Json::array();
        for (const Registered &r : m_connections)
            list.push_back(Json::array({r.name.toStdString(), listedDsn(r.dsn).toStdString()}));
        sendResult(socket, id, list, KesqlSocketPackage::kFlagLast);
    } else if (method == "kesql_querySql") {
        const QString name = paramText(params, "connection");
        Registered *registered = find(name);
        if (!registered) {
            sendError(socket, id, kServerError, QStringLiteral("kesql_querySql >>> no connection named %1").arg(name));
            return true;
        }
        QSqlDatabase db = QSqlDatabase::database(registered->connectionName, false);
        const auto error = KesqlQueryRunner::run(db, paramText(params, "sql"), [&](const Json &part) {
            sendResult(socket, id, part, KesqlSocketPackage::kFlagMoreMessages);
        });
        if (error)
            sendError(socket, id, kServerError, QStringLiteral("kesql_querySql >>> ") + registered->dsn.redact(*error));
        else
            sendResult(socket, id, Json{{"part", "empty"}, {"data", nullptr}}, KesqlSocketPackage::kFlagLast);
    } else if (method == "kesql_stopServer") {
        sendResult(socket, id, QStringLiteral("server %1 stopped").arg(m_address).toStdString(),
                   KesqlSocketPackage::kFlagLast);
        socket->waitForBytesWritten(2000);
        emit stopRequested();
    } else {
        sendError(socket, id, kMethodNotFound,
                  QStringLiteral("kesql >>> unknown method %1").arg(QString::fromStdString(method).left(64)));
    }
    return true;
}

KesqlServer::Json KesqlServer::addConnection(const QString &name, const QString &dsnText, QString *error)
{
    if (Registered *existing = find(name)) {
        if (existing->dsnText == dsnText)
            return name.toStdString();
        // Same name, new settings: the old connection must not be reused.
        removeConnection(name);
    }
    const auto dsn = KesqlDsn::parse(dsnText, error);
    if (!dsn)
        return nullptr;
    const QString driver = dsn->driverName();
    if (driver.isEmpty() || !QSqlDatabase::isDriverAvailable(driver)) {
        *error = QStringLiteral("no database driver for %1").arg(dsn->vendor);
        return nullptr;
    }
    const QString connectionName =
        QStringLiteral("kesql-%1-%2").arg(quintptr(this), 0, 16).arg(++m_connectionCounter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, connectionName);
        dsn->configure(db);
        if (!db.open()) {
            *error = dsn->redact(db.lastError().text());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            return nullptr;
        }
    }
    m_connections.push_back({name, dsnText, *dsn, connectionName});
    qCInfo(lcKesqlServer).noquote() << "connection added:" << name << listedDsn(*dsn);
    return name.toStdString();
}

void KesqlServer::removeConnection(const QString &name)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [&](const Registered &r) { return r.name == name; });
    if (it == m_connections.end())
        return;
    const QString connectionName = it->connectionName;
    m_connections.erase(it);
    QSqlDatabase::database(connectionName, false).close();
    QSqlDatabase::removeDatabase(connectionName);
}

KesqlServer::Registered *KesqlServer::find(const QString &name)
{
    for (Registered &r : m_connections)
        if (r.name == name)
            return &r;
    return nullptr;
}

void KesqlServer::sendResult(QTcpSocket *socket, const std::string &id, const Json &result, quint32 flag)
{
    send(socket, Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}, flag);
}

void KesqlServer::sendError(QTcpSocket *socket, const std::string &id, int code, const QString &message)
{
    send(socket,
         Json{{"jsonrpc", "2.0"},
              {"id", id},
              {"error", {{"code", code}, {"message", message.toStdString()}, {"data", nullptr}}}},
         KesqlSocketPackage::kFlagLast);
}

void KesqlServer::send(QTcpSocket *socket, const Json &reply, quint32 flag)
{
    const std::string text = Json::array({reply}).dump(-1, ' ', false, Json::error_handler_t::replace);
    socket->write(KesqlSocketPackage::messageBytes(QByteArray::fromRawData(text.data(), qsizetype(text.size())), flag));
    socket->flush();
}
