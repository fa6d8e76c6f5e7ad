#include "api_server/api_server.h"

#include "api_server/api_endpoints.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

namespace {

using Json = nlohmann::ordered_json;

QByteArray firstHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray jsonBytes(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    default: return QStringLiteral("OTHER");
    }
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return status < 400 ? "OK" : "Error";
    }
}

bool exec(QSqlQuery &query)
{
    if (query.exec())
        return true;
    qWarning("api server: %s", qPrintable(query.lastError().text()));
    return false;
}

} // namespace

QByteArray ApiRequest::header(const QByteArray &name) const
{
    return firstHeader(headers, name);
}

ApiRequest::Json ApiRequest::json() const
{
    return Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return firstHeader(headers, name);
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

ApiReply ApiReply::ok(const Json &data)
{
    return {200, "application/json", jsonBytes(Json{{"err", 0}, {"msg", ""}, {"code", ""}, {"data", data}})};
}

ApiReply ApiReply::failure(qint64 err, const QString &code, const QString &msg, int status)
{
    return {status, "application/json",
            jsonBytes(Json{{"err", err}, {"msg", msg.toStdString()}, {"code", code.toStdString()}})};
}

ApiReply ApiReply::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    return {status, contentType, body};
}

ApiServer::ApiServer(const QString &dataDir, QObject *parent)
    : QAbstractHttpServer(parent), dataDir_(dataDir),
      connectionName_(QStringLiteral("api_server_") + QUuid::createUuid().toString(QUuid::Id128))
{
    QDir().mkpath(dataDir_);
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(QDir(dataDir_).filePath(QStringLiteral("api.db")));
    if (!db.open())
        qWarning("api server: cannot open %s", qPrintable(db.databaseName()));
    QSqlQuery query(db);
    for (const char *statement : {
             "CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, method TEXT, "
             "path TEXT, query TEXT, headers TEXT, body BLOB, time TEXT DEFAULT CURRENT_TIMESTAMP)",
             "CREATE TABLE IF NOT EXISTS scripts (path TEXT PRIMARY KEY, status INTEGER, err INTEGER, "
             "code TEXT, msg TEXT, delay_ms INTEGER, refuse INTEGER)",
             "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, record TEXT)",
             "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, user_id TEXT)",
             "CREATE TABLE IF NOT EXISTS documents (name TEXT PRIMARY KEY, json TEXT)"}) {
        query.prepare(QString::fromLatin1(statement));
        exec(query);
    }
    registerApiEndpoints(*this);
}

ApiServer::~ApiServer()
{
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool ApiServer::start(quint16 port, const QHostAddress &address)
{
    port_ = listen(address, port);
    address_ = address;
    return port_ != 0;
}

quint16 ApiServer::port() const
{
    return port_;
}

QString ApiServer::origin() const
{
    const QString host = address_.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address_.toString())
                             : address_.toString();
    return QStringLiteral("http://%1:%2").arg(host).arg(port_);
}

void ApiServer::route(const QString &method, const QString &path, Handler handler, Access access)
{
    routes_.removeIf([&](const Route &route) { return route.method == method && route.path == path; });
    routes_.append({method, path, std::move(handler), access});
}

const ApiServer::Route *ApiServer::findRoute(const QString &method, const QString &path) const
{
    for (const Route &route : routes_) {
        if (route.method != method)
            continue;
        if (route.path == path)
            return &route;
        if (route.path.endsWith(QLatin1String("/*")) && path.startsWith(route.path.chopped(1)))
            return &route;
    }
    return nullptr;
}

void ApiServer::script(const QString &path, const ApiScript &script)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO scripts (path, status, err, code, msg, delay_ms, refuse) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(path);
    query.addBindValue(script.status);
    query.addBindValue(script.err ? QVariant(*script.err) : QVariant());
    query.addBindValue(script.code);
    query.addBindValue(script.msg);
    query.addBindValue(script.delayMs);
    query.addBindValue(script.refuse ? 1 : 0);
    exec(query);
}

void ApiServer::clearScript(const QString &path)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM scripts WHERE path = ?"));
    query.addBindValue(path);
    exec(query);
}

std::optional<ApiScript> ApiServer::scriptOf(const QString &path) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT status, err, code, msg, delay_ms, refuse FROM scripts WHERE path = ?"));
    query.addBindValue(path);
    if (!exec(query) || !query.next())
        return std::nullopt;
    ApiScript script;
    script.status = query.value(0).toInt();
    if (!query.value(1).isNull())
        script.err = query.value(1).toLongLong();
    script.code = query.value(2).toString();
    script.msg = query.value(3).toString();
    script.delayMs = query.value(4).toInt();
    script.refuse = query.value(5).toInt() != 0;
    return script;
}

void ApiServer::addUser(const QString &userId, const Json &record)
{
    Json stored = record.is_object() ? record : Json::object();
    stored["id"] = userId.toStdString();
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO users (id, record) VALUES (?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(QString::fromStdString(stored.dump()));
    exec(query);
}

std::optional<ApiServer::Json> ApiServer::user(const QString &userId) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT record FROM users WHERE id = ?"));
    query.addBindValue(userId);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return Json::parse(query.value(0).toString().toStdString(), nullptr, false);
}

QString ApiServer::issueToken(const QString &userId)
{
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT INTO tokens (token, user_id) VALUES (?, ?)"));
    query.addBindValue(token);
    query.addBindValue(userId);
    exec(query);
    return token;
}

void ApiServer::revokeToken(const QString &token)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE token = ?"));
    query.addBindValue(token);
    exec(query);
}

QString ApiServer::userOfToken(const QString &token) const
{
    if (token.isEmpty())
        return {};
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT user_id FROM tokens WHERE token = ?"));
    query.addBindValue(token);
    return exec(query) && query.next() ? query.value(0).toString() : QString();
}

void ApiServer::setDocument(const QString &name, const Json &value)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO documents (name, json) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(QString::fromStdString(value.dump()));
    exec(query);
}

std::optional<ApiServer::Json> ApiServer::document(const QString &name) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT json FROM documents WHERE name = ?"));
    query.addBindValue(name);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return Json::parse(query.value(0).toString().toStdString(), nullptr, false);
}

ApiServer::Json ApiServer::sample(const QString &name, const Json &builtIn) const
{
    if (auto stored = document(name))
        return *stored;
    QFile file(dataDir_ + QLatin1Char('/') + name + QStringLiteral(".json"));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray text = file.readAll();
        Json json = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
        if (!json.is_discarded())
            return json;
        qWarning().noquote() << "api-server:" << file.fileName() << "is not JSON; the built-in sample answers";
    }
    return builtIn;
}

void ApiServer::record(const ApiRequest &request)
{
    Json headers = Json::array();
    for (const auto &[name, value] : request.headers)
        headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT INTO requests (method, path, query, headers, body) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(request.method);
    query.addBindValue(request.path);
    query.addBindValue(request.query.toString(QUrl::FullyEncoded));
    query.addBindValue(QString::fromStdString(headers.dump()));
    query.addBindValue(request.body);
    exec(query);
}

QList<RecordedRequest> ApiServer::requests(const QString &path) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(path.isEmpty()
                      ? QStringLiteral("SELECT method, path, query, headers, body FROM requests ORDER BY id")
                      : QStringLiteral("SELECT method, path, query, headers, body FROM requests WHERE path = ? "
                                       "ORDER BY id"));
    if (!path.isEmpty())
        query.addBindValue(path);
    QList<RecordedRequest> list;
    if (!exec(query))
        return list;
    while (query.next()) {
        RecordedRequest recorded{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 {}, query.value(4).toByteArray()};
        const Json headers = Json::parse(query.value(3).toString().toStdString(), nullptr, false);
        if (headers.is_array()) {
            for (const Json &pair : headers)
                recorded.headers.append({QByteArray::fromStdString(pair.at(0).get<std::string>()),
                                         QByteArray::fromStdString(pair.at(1).get<std::string>())});
        }
        list.append(recorded);
    }
    return list;
}

void ApiServer::clearRequests()
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM requests"));
    exec(query);
}

bool ApiServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.path = httpRequest.url().path();
    request.query = httpRequest.query();
    request.headers = httpRequest.headers();
    request.body = httpRequest.body();
    record(request);

    const auto script = scriptOf(request.path);
    if (script && script->refuse) {
        socket->abort();
        return true;
    }
    const int delayMs = script ? script->delayMs : 0;
    if (script && script->err) {
        send(socket, ApiReply::failure(*script->err, script->code, script->msg, script->status ? script->status : 200),
             delayMs);
        return true;
    }

    const Route *route = findRoute(request.method, request.path);
    ApiReply reply;
    if (!route) {
        reply = ApiReply::failure(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such endpoint"), 404);
    } else {
        request.userId = userOfToken(QString::fromUtf8(request.header("Authorization")));
        reply = route->access == Access::user && request.userId.isEmpty()
                    ? ApiReply::failure(1, QStringLiteral("NO_LOGIN"), QStringLiteral("NO_LOGIN"), 401)
                    : route->handler(*this, request);
    }
    if (script && script->status)
        reply.status = script->status;
    send(socket, reply, delayMs);
    return true;
}

void ApiServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, ApiReply::failure(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such endpoint"), 404), 0);
}

void ApiServer::send(QTcpSocket *socket, const ApiReply &reply, int delayMs)
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    answer += "Content-Type: " + reply.contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    answer += reply.body;
    if (delayMs <= 0) {
        socket->write(answer);
        return;
    }
    // The client may give up meanwhile; its socket is gone then.
    QTimer::singleShot(delayMs, this, [socket = QPointer<QTcpSocket>(socket), answer] {
        if (socket && socket->state() == QAbstractSocket::ConnectedState)
            socket->write(answer);
    });
}
