#include "api_server/api_server.h"

#include "api_server/api_endpoints.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QCryptographicHash>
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

#include <algorithm>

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
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return status < 400 ? "OK" : "Error";
    }
}

// Bodies up to this size are read on the event loop; larger ones on a worker.
constexpr qsizetype kInlineBodyBytes = 64 * 1024;
// How many redacted requests keep their original in memory for requests(); past it the oldest read as
// recorded.
constexpr std::size_t kKeptOriginals = 100'000;
// Bodies nested deeper are recorded without their content: nothing of them is needed to read a log.
constexpr int kRecordedDepth = 64;
constexpr const char *kRedacted = "[redacted]";

// Header, query and JSON names whose values are secrets: sign-in passwords, verification codes and tokens.
bool isSecretName(QString name)
{
    name = name.toLower();
    return name == QLatin1String("authorization") || name == QLatin1String("proxy-authorization")
           || name == QLatin1String("cookie") || name == QLatin1String("code") || name.endsWith(QLatin1String("_code"))
           || name.contains(QLatin1String("password")) || name.contains(QLatin1String("token"))
           || name.contains(QLatin1String("secret"));
}

// Whether anything was redacted.
bool redactJson(Json &json)
{
    bool redacted = false;
    if (json.is_object()) {
        for (auto &[key, value] : json.items()) {
            if (isSecretName(QString::fromStdString(key)) && !value.is_null()) {
                value = kRedacted;
                redacted = true;
            } else {
                redacted = redactJson(value) || redacted;
            }
        }
    } else if (json.is_array()) {
        for (Json &value : json)
            redacted = redactJson(value) || redacted;
    }
    return redacted;
}

bool redactQuery(QUrlQuery &query)
{
    bool redacted = false;
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    for (auto &[key, value] : items) {
        if (isSecretName(key)) {
            value = QLatin1String(kRedacted);
            redacted = true;
        }
    }
    if (redacted)
        query.setQueryItems(items);
    return redacted;
}

int depthOf(const Json &json)
{
    int deepest = 0;
    if (json.is_structured()) {
        for (const Json &value : json)
            deepest = std::max(deepest, depthOf(value));
        ++deepest;
    }
    return deepest;
}

// The body as the log keeps it: JSON (read once, in `parsed`) and URL-encoded forms without their secrets,
// anything else (an uploaded file) as it came.
bool redactBody(QByteArray &body, const QByteArray &contentType, const Json &parsed, const QString &parseError)
{
    if (contentType.startsWith("application/x-www-form-urlencoded")) {
        QUrlQuery form(QString::fromUtf8(body));
        if (!redactQuery(form))
            return false;
        body = form.toString(QUrl::FullyEncoded).toUtf8();
        return true;
    }
    const bool tooDeep = parsed.is_discarded() ? parseError.startsWith(QLatin1String("nested deeper than"))
                                               : depthOf(parsed) > kRecordedDepth;
    if (tooDeep) {
        body = "[not recorded: nested deeper than " + QByteArray::number(kRecordedDepth) + " levels]";
        return true;
    }
    if (parsed.is_discarded() || !parsed.is_structured())
        return false;
    Json json = parsed;
    if (!redactJson(json))
        return false;
    body = jsonBytes(json);
    return true;
}

// The request as api.db records it; `redacted` tells whether it differs from what came.
RecordedRequest recordOf(const ApiRequest &request, const QString &parseError, bool *redacted)
{
    QUrlQuery query = request.query;
    *redacted = redactQuery(query);
    RecordedRequest recorded{request.method, request.path, query.toString(QUrl::FullyEncoded), {}, request.body};
    for (const auto &[name, value] : request.headers) {
        const bool secret = isSecretName(QString::fromLatin1(name));
        recorded.headers.append({name, secret ? QByteArray(kRedacted) : value});
        *redacted = *redacted || secret;
    }
    *redacted = redactBody(recorded.body, request.header("Content-Type"), *request.parsed, parseError) || *redacted;
    return recorded;
}

QString digestOf(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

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
    const Json json = parsed ? *parsed : JsonInput::parse(body);
    return json.is_discarded() ? Json() : json;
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
    return {200, "application/json", jsonBytes(Json{{"err", 0}, {"msg", ""}, {"code", ""}, {"data", data}}), {}};
}

ApiReply ApiReply::failure(qint64 err, const QString &code, const QString &msg, int status)
{
    return {status, "application/json",
            jsonBytes(Json{{"err", err}, {"msg", msg.toStdString()}, {"code", code.toStdString()}}), {}};
}

ApiReply ApiReply::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    return {status, contentType, body, {}};
}

ApiReply ApiReply::later(std::function<ApiReply()> work)
{
    ApiReply reply;
    reply.work = std::move(work);
    return reply;
}

QByteArray ApiReply::message(bool closing) const
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    answer += "Content-Type: " + contentType + "\r\n";
    if (closing)
        answer += "Connection: close\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    answer += body;
    return answer;
}

ApiReply ApiReply::page(const ApiRequest &request, const std::vector<Json> &items, const std::function<Json(Json)> &shown)
{
    // Both bounds keep (page - 1) * size and total + size far inside qint64.
    constexpr qint64 maxPageSize = 10000;
    constexpr qint64 maxPage = 1'000'000'000;
    const auto number = [&](const char *key, qint64 most) {
        return std::clamp<qint64>(request.query.queryItemValue(QLatin1String(key)).toLongLong(), 1, most);
    };
    const qint64 page = number("pn", maxPage);
    const qint64 size = number("ps", maxPageSize);
    const qint64 total = qint64(items.size());
    Json list = Json::array();
    for (qint64 at = (page - 1) * size; at < std::min(total, page * size); ++at)
        list.push_back(shown ? shown(items[size_t(at)]) : items[size_t(at)]);
    return ok({{"page", page},
               {"page_size", size},
               {"total_row", total},
               {"total_page", std::max<qint64>(1, (total + size - 1) / size)},
               {"list", list}});
}

ApiServer::ApiServer(const QString &dataDir, QObject *parent)
    : QAbstractHttpServer(parent), dataDir_(dataDir),
      connectionName_(QStringLiteral("api_server_") + QUuid::createUuid().toString(QUuid::Id128))
{
    // The log and the stored objects are the developer's alone. SQLite gives its journal the database's
    // mode, so creating api.db 0600 covers both.
    QDir().mkpath(dataDir_);
    QFile::setPermissions(dataDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString dbFile = QDir(dataDir_).filePath(QStringLiteral("api.db"));
    if (QFile created(dbFile); created.open(QIODevice::ReadWrite))
        created.setPermissions(kOwnerOnly);
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(dbFile);
    if (!db.open())
        qWarning("api server: cannot open %s", qPrintable(db.databaseName()));
    QSqlQuery query(db);
    for (const char *statement : {
             // Deleted rows (revoked tokens, cleared requests) leave no readable bytes in the file.
             "PRAGMA secure_delete = ON",
             "CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, method TEXT, "
             "path TEXT, query TEXT, headers TEXT, body BLOB, time TEXT DEFAULT CURRENT_TIMESTAMP)",
             "CREATE TABLE IF NOT EXISTS scripts (path TEXT PRIMARY KEY, status INTEGER, err INTEGER, "
             "code TEXT, msg TEXT, delay_ms INTEGER, refuse INTEGER)",
             "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, record TEXT)",
             "CREATE TABLE IF NOT EXISTS tokens (token TEXT PRIMARY KEY, user_id TEXT)",
             "CREATE TABLE IF NOT EXISTS documents (name TEXT PRIMARY KEY, json TEXT)",
             // Tokens of an older folder were kept in clear; a digest is 64 hex digits.
             "DELETE FROM tokens WHERE length(token) <> 64"}) {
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
    auto *server = new GuardedTcpServer(&limits_, this);
    if (!server->listen(address, port)) {
        delete server;
        return false;
    }
    bind(server);
    port_ = server->serverPort();
    address_ = address;
    return true;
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

QList<QPair<QString, QString>> ApiServer::routes() const
{
    QList<QPair<QString, QString>> list;
    for (const Route &route : routes_)
        list.append({route.method, route.path});
    return list;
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
    query.addBindValue(digestOf(token));
    query.addBindValue(userId);
    exec(query);
    return token;
}

void ApiServer::revokeToken(const QString &token)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM tokens WHERE token = ?"));
    query.addBindValue(digestOf(token));
    exec(query);
}

QString ApiServer::userOfToken(const QString &token) const
{
    if (token.isEmpty())
        return {};
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT user_id FROM tokens WHERE token = ?"));
    query.addBindValue(digestOf(token));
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
        QString error;
        Json json = JsonInput::parse(file.readAll(), &error);
        if (!json.is_discarded())
            return json;
        qWarning().noquote() << "api-server:" << file.fileName() << "is not readable JSON (" << error
                             << "); the built-in sample answers";
    }
    return builtIn;
}

void ApiServer::keepSecret(const QString &name, const QString &value)
{
    secrets_.insert(name, value);
}

std::optional<QString> ApiServer::secret(const QString &name) const
{
    const auto found = secrets_.constFind(name);
    return found == secrets_.cend() ? std::nullopt : std::optional(*found);
}

ApiServer::Prepared ApiServer::prepare(ApiRequest request)
{
    Prepared prepared;
    if (!request.body.isEmpty() && !request.header("Content-Type").startsWith("application/x-www-form-urlencoded")) {
        request.parsed = std::make_shared<const Json>(JsonInput::parse(request.body, &prepared.jsonError));
        if (request.parsed->is_discarded() && request.header("Content-Type").startsWith("application/json"))
            prepared.unreadable = QStringLiteral("the body is not readable JSON: %1").arg(prepared.jsonError);
    } else {
        request.parsed = std::make_shared<const Json>(Json(Json::value_t::discarded));
    }
    prepared.recorded = recordOf(request, prepared.jsonError, &prepared.redacted);
    prepared.request = std::move(request);
    return prepared;
}

void ApiServer::record(const Prepared &prepared)
{
    const ApiRequest &request = prepared.request;
    const RecordedRequest &recorded = prepared.recorded;
    const bool redacted = prepared.redacted;
    Json headers = Json::array();
    for (const auto &[name, value] : recorded.headers)
        headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT INTO requests (method, path, query, headers, body) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(recorded.method);
    query.addBindValue(recorded.path);
    query.addBindValue(recorded.query);
    query.addBindValue(QString::fromStdString(headers.dump()));
    query.addBindValue(recorded.body);
    if (!exec(query) || !redacted)
        return;
    originals_[query.lastInsertId().toLongLong()] = {request.method, request.path,
                                                     request.query.toString(QUrl::FullyEncoded), request.headers,
                                                     request.body};
    if (originals_.size() > kKeptOriginals)
        originals_.erase(originals_.begin());
}

QList<RecordedRequest> ApiServer::requests(const QString &path) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(path.isEmpty()
                      ? QStringLiteral("SELECT method, path, query, headers, body, id FROM requests ORDER BY id")
                      : QStringLiteral("SELECT method, path, query, headers, body, id FROM requests WHERE path = ? "
                                       "ORDER BY id"));
    if (!path.isEmpty())
        query.addBindValue(path);
    QList<RecordedRequest> list;
    if (!exec(query))
        return list;
    while (query.next()) {
        if (const auto original = originals_.find(query.value(5).toLongLong()); original != originals_.end()) {
            list.append(original->second);
            continue;
        }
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
    originals_.clear();
}

bool ApiServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.path = httpRequest.url().path();
    request.query = httpRequest.query();
    request.headers = httpRequest.headers();
    request.body = httpRequest.body();
    if (request.body.size() <= kInlineBodyBytes) {
        serve(prepare(std::move(request)), socket);
        return true;
    }
    // Reading a large body (parsing it, taking its secrets out for the log) would keep every other client
    // waiting; it is read on a worker and the request served when it is done. (A client that pipelines may
    // see a small request after it answered first, as with the endpoints that answer later.)
    // Handed back, as continuing a future a pool thread finishes can run the continuation twice.
    runHandedBack([request = std::move(request)]() mutable { return prepare(std::move(request)); })
        .then(this, [this, socket = QPointer<QTcpSocket>(socket)](Prepared prepared) {
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                serve(std::move(prepared), socket);
        });
    return true;
}

void ApiServer::serve(Prepared prepared, QTcpSocket *socket)
{
    record(prepared);
    ApiRequest &request = prepared.request;

    const auto script = scriptOf(request.path);
    if (script && script->refuse) {
        socket->abort();
        return;
    }
    const int delayMs = script ? script->delayMs : 0;
    if (script && script->err) {
        send(socket, ApiReply::failure(*script->err, script->code, script->msg, script->status ? script->status : 200),
             delayMs);
        return;
    }

    const Route *route = findRoute(request.method, request.path);
    ApiReply reply;
    if (!route) {
        reply = ApiReply::failure(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such endpoint"), 404);
    } else if (!prepared.unreadable.isEmpty()) {
        reply = ApiReply::failure(400, QStringLiteral("BAD_REQUEST"), prepared.unreadable, 400);
    } else {
        request.userId = userOfToken(QString::fromUtf8(request.header("Authorization")));
        reply = route->access == Access::user && request.userId.isEmpty()
                    ? ApiReply::failure(1, QStringLiteral("NO_LOGIN"), QStringLiteral("NO_LOGIN"), 401)
                    : answer(*route, request);
    }
    if (reply.work) {
        const int status = script ? script->status : 0;
        runHandedBack([work = std::move(reply.work)] {
            try {
                return work();
            } catch (const std::exception &error) {
                return ApiReply::failure(1, QStringLiteral("SERVER_ERROR"), QString::fromUtf8(error.what()), 500);
            }
        })
            .then(this, [this, socket = QPointer<QTcpSocket>(socket), status, delayMs](ApiReply done) {
                if (status)
                    done.status = status;
                if (socket)
                    send(socket, done, delayMs);
            });
        return;
    }
    if (script && script->status)
        reply.status = script->status;
    send(socket, reply, delayMs);
}

ApiReply ApiServer::answer(const Route &route, const ApiRequest &request)
{
    // A handler that throws answers 500; the server goes on with the next request.
    QString why;
    try {
        return route.handler(*this, request);
    } catch (const std::exception &error) {
        why = QString::fromUtf8(error.what());
    } catch (...) {
        why = QStringLiteral("unknown exception");
    }
    qWarning().noquote() << "api-server:" << request.method << request.path << "failed:" << why;
    return ApiReply::failure(500, QStringLiteral("SERVER_ERROR"), why, 500);
}

void ApiServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    send(socket, ApiReply::failure(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such endpoint"), 404), 0);
}

void ApiServer::send(QTcpSocket *socket, const ApiReply &reply, int delayMs)
{
    const QByteArray answer = reply.message();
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
