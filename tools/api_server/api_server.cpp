#include "api_server/api_server.h"

#include "api_server/api_endpoints.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QCryptographicHash>
#include <QDateTime>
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

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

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
// Log rows waiting for the log's thread; past it a row is dropped (and said), never the event loop held.
constexpr qint64 kQueuedLogBytes = 64LL * 1024 * 1024;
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
    RecordedRequest recorded{request.method, request.path, query.toString(QUrl::FullyEncoded), {}, request.body,
                             request.body.size()};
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

// Whether the process has no file descriptor left: SQLite then cannot open its journal.
bool outOfDescriptors()
{
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

// Connections share api.db: a write of one waits for the other's instead of failing at once.
void shareDatabase(QSqlDatabase &db)
{
    QSqlQuery(QStringLiteral("PRAGMA busy_timeout = 10000"), db);
}

ApiServer::Json storedJson(const QSqlQuery &query, int column)
{
    return JsonInput::parse(query.value(column).toByteArray());
}

} // namespace

// Writes the request log into api.db on a thread of its own, through a connection of its own, so that a
// large body or a slow disk never holds the event loop; requests() first waits for what was queued.
class RequestLog {
public:
    struct Row {
        qint64 id = 0;
        RecordedRequest recorded;
    };

    explicit RequestLog(const QString &dbFile) : thread_([this, dbFile] { run(dbFile); }) {}

    ~RequestLog()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void add(Row row)
    {
        const qint64 bytes = row.recorded.body.size() + 1024;
        {
            std::lock_guard lock(mutex_);
            if (queuedBytes_ + bytes > kQueuedLogBytes) {
                ++dropped_;
                return;
            }
            queuedBytes_ += bytes;
            queue_.push_back({std::move(row), bytes, false});
            ++queued_;
        }
        changed_.notify_all();
    }

    void clear()
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({{}, 0, true});
            ++queued_;
        }
        changed_.notify_all();
    }

    // Waits until every row queued so far is written.
    void flush()
    {
        std::unique_lock lock(mutex_);
        const qint64 wanted = queued_;
        changed_.wait(lock, [&] { return written_ >= wanted; });
    }

private:
    struct Entry {
        Row row;
        qint64 bytes = 0;
        bool clear = false;
    };

    void run(const QString &dbFile)
    {
        const QString name = QStringLiteral("api_log_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbFile);
            if (!db.open())
                qWarning("api server: the request log cannot open %s", qPrintable(dbFile));
            shareDatabase(db);
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    break;
                std::deque<Entry> batch;
                batch.swap(queue_);
                lock.unlock();
                write(db, batch);
                lock.lock();
                for (const Entry &entry : batch)
                    queuedBytes_ -= entry.bytes;
                written_ += qint64(batch.size());
                if (dropped_) {
                    qWarning("api server: %lld requests were not logged, the log could not keep up", dropped_);
                    dropped_ = 0;
                }
                changed_.notify_all();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    static void write(QSqlDatabase &db, const std::deque<Entry> &batch)
    {
        db.transaction();
        QSqlQuery query(db);
        for (const Entry &entry : batch) {
            if (entry.clear) {
                query.prepare(QStringLiteral("DELETE FROM requests"));
                exec(query);
                continue;
            }
            const RecordedRequest &recorded = entry.row.recorded;
            Json headers = Json::array();
            for (const auto &[name, value] : recorded.headers)
                headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
            query.prepare(QStringLiteral("INSERT INTO requests (id, method, path, query, headers, body, body_size) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            query.addBindValue(entry.row.id);
            query.addBindValue(recorded.method);
            query.addBindValue(recorded.path);
            query.addBindValue(recorded.query);
            query.addBindValue(QString::fromStdString(headers.dump()));
            query.addBindValue(recorded.body.left(ApiServer::kLoggedBodyBytes));
            query.addBindValue(recorded.bodySize);
            exec(query);
        }
        if (!db.commit())
            qWarning("api server: the request log could not be written: %s", qPrintable(db.lastError().text()));
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Entry> queue_;
    qint64 queuedBytes_ = 0;
    qint64 queued_ = 0;
    qint64 written_ = 0;
    qint64 dropped_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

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

ApiReply ApiReply::later(std::function<ApiReply()> work, qint64 workBytes)
{
    ApiReply reply;
    reply.work = std::move(work);
    reply.workBytes = workBytes;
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
      connectionName_(QStringLiteral("api_server_") + QUuid::createUuid().toString(QUuid::Id128)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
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
    shareDatabase(db);
    QSqlQuery query(db);
    for (const char *statement : {
             // Deleted rows (revoked tokens, cleared requests) leave no readable bytes in the file.
             "PRAGMA secure_delete = ON",
             "CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, method TEXT, "
             "path TEXT, query TEXT, headers TEXT, body BLOB, time TEXT DEFAULT CURRENT_TIMESTAMP)",
             "CREATE TABLE IF NOT EXISTS scripts (path TEXT PRIMARY KEY, status INTEGER, err INTEGER, "
             "code TEXT, msg TEXT, delay_ms INTEGER, refuse INTEGER)",
             "CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, record TEXT)",
             // Tokens of an older folder never expired (nor were all kept as digests): they are let go.
             "DROP TABLE IF EXISTS tokens",
             "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, user_id TEXT, expires INTEGER)",
             "CREATE TABLE IF NOT EXISTS documents (name TEXT PRIMARY KEY, json TEXT)"}) {
        query.prepare(QString::fromLatin1(statement));
        exec(query);
    }
    // A log of an older folder kept whole bodies and no sizes.
    if (!query.exec(QStringLiteral("SELECT body_size FROM requests LIMIT 0"))) {
        query.prepare(QStringLiteral("ALTER TABLE requests ADD COLUMN body_size INTEGER"));
        exec(query);
    }
    if (query.exec(QStringLiteral("SELECT MAX(id) FROM requests")) && query.next())
        nextRequestId_ = query.value(0).toLongLong() + 1;
    log_ = std::make_unique<RequestLog>(dbFile);
    registerApiEndpoints(*this);
}

ApiServer::~ApiServer()
{
    log_.reset();
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool ApiServer::start(quint16 port, const QHostAddress &address)
{
    auto *server = new GuardedTcpServer(&limits_, this);
    if (!server->listenHeld(address, port)) {
        delete server;
        return false;
    }
    bind(server);
    server->followParser();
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

void ApiServer::change(QSqlQuery &query, const QString &what)
{
    if (query.exec())
        return;
    const QString why = query.lastError().text();
    qWarning().noquote() << "api server: could not store" << what << ':' << why;
    if (outOfDescriptors())
        throw StoreError(QStringLiteral("SERVER_BUSY"),
                         QStringLiteral("the server is busy (no file left to open); try again in a moment"), 503);
    throw StoreError(QStringLiteral("STORE_FAILED"), QStringLiteral("the server could not store %1: %2").arg(what, why));
}

void ApiServer::addUser(const QString &userId, const Json &record)
{
    Json stored = record.is_object() ? record : Json::object();
    stored["id"] = userId.toStdString();
    const std::string text = stored.dump();
    if (qint64(text.size()) > limits_.bodyBytes)
        throw StoreError(QStringLiteral("DOCUMENT_TOO_LARGE"),
                         QStringLiteral("the account's record would be larger than %1 bytes").arg(limits_.bodyBytes), 413);
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO users (id, record) VALUES (?, ?)"));
    query.addBindValue(userId);
    query.addBindValue(QString::fromStdString(text));
    change(query, QStringLiteral("the account"));
}

std::optional<ApiServer::Json> ApiServer::user(const QString &userId) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT record FROM users WHERE id = ?"));
    query.addBindValue(userId);
    if (!exec(query) || !query.next())
        return std::nullopt;
    return storedJson(query, 0);
}

QString ApiServer::issueToken(const QString &userId)
{
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT INTO sessions (token, user_id, expires) VALUES (?, ?, ?)"));
    query.addBindValue(digestOf(token));
    query.addBindValue(userId);
    query.addBindValue(now() + tokenLifetimeMs_);
    change(query, QStringLiteral("the sign-in"));
    return token;
}

void ApiServer::revokeToken(const QString &token)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE token = ?"));
    query.addBindValue(digestOf(token));
    change(query, QStringLiteral("the sign-out"));
}

void ApiServer::revokeTokensOf(const QString &userId)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE user_id = ?"));
    query.addBindValue(userId);
    change(query, QStringLiteral("the sign-out"));
}

QString ApiServer::userOfToken(const QString &token) const
{
    if (token.isEmpty())
        return {};
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT user_id FROM sessions WHERE token = ? AND expires > ?"));
    query.addBindValue(digestOf(token));
    query.addBindValue(now());
    return exec(query) && query.next() ? query.value(0).toString() : QString();
}

std::optional<qint64> ApiServer::attemptPause(const QString &account, const QHostAddress &peer) const
{
    const qint64 since = now() - kAttemptWindowMs;
    std::optional<qint64> pause;
    const auto check = [&](const QString &key, int most) {
        const auto found = wrongAttempts_.constFind(key);
        if (found == wrongAttempts_.cend())
            return;
        const std::deque<qint64> &times = *found;
        const auto recent = std::count_if(times.begin(), times.end(), [&](qint64 at) { return at > since; });
        if (recent < most)
            return;
        // The window opens again when the oldest of the last `most` leaves it.
        const qint64 wait = times[times.size() - size_t(most)] - since;
        pause = std::max(pause.value_or(0), wait);
    };
    check(QStringLiteral("account:") + account.toLower(), kWrongAttempts);
    check(QStringLiteral("address:") + peer.toString(), kWrongAttemptsPerAddress);
    return pause;
}

void ApiServer::noteWrongAttempt(const QString &account, const QHostAddress &peer)
{
    const qint64 at = now();
    // Only what a window still counts is kept, and a flood of accounts never grows the table without end.
    if (wrongAttempts_.size() > 10'000) {
        wrongAttempts_.removeIf([&](const auto &entry) { return entry.value().back() <= at - kAttemptWindowMs; });
    }
    for (const auto &[key, most] : {std::pair(QStringLiteral("account:") + account.toLower(), kWrongAttempts),
                                    std::pair(QStringLiteral("address:") + peer.toString(), kWrongAttemptsPerAddress)}) {
        std::deque<qint64> &times = wrongAttempts_[key];
        times.push_back(at);
        while (times.size() > size_t(most))
            times.pop_front();
    }
}

void ApiServer::setDocument(const QString &name, const Json &value)
{
    const std::string text = value.dump();
    if (qint64(text.size()) > limits_.bodyBytes)
        throw StoreError(QStringLiteral("DOCUMENT_TOO_LARGE"),
                         QStringLiteral("%1 would be larger than %2 bytes").arg(name).arg(limits_.bodyBytes), 413);
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO documents (name, json) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(QString::fromStdString(text));
    change(query, name);
}

std::optional<ApiServer::Json> ApiServer::document(const QString &name) const
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("SELECT json FROM documents WHERE name = ?"));
    query.addBindValue(name);
    if (!exec(query) || !query.next())
        return std::nullopt;
    QString error;
    Json json = JsonInput::parse(query.value(0).toByteArray(), &error);
    if (json.is_discarded()) {
        qWarning().noquote() << "api server: the stored document" << name << "is not readable:" << error;
        return std::nullopt;
    }
    return json;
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

void ApiServer::keepSecret(const QString &name, const QString &value, qint64 lifetimeMs)
{
    const qint64 at = now();
    if (secrets_.size() > 10'000)
        secrets_.removeIf([&](const auto &entry) { return entry.value().expires <= at; });
    secrets_.insert(name, {value, at + lifetimeMs});
}

std::optional<QString> ApiServer::secret(const QString &name) const
{
    const auto found = secrets_.constFind(name);
    if (found == secrets_.cend() || found->expires <= now())
        return std::nullopt;
    return found->value;
}

void ApiServer::forgetSecret(const QString &name)
{
    secrets_.remove(name);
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
    const qint64 id = nextRequestId_++;
    log_->add({id, prepared.recorded});
    if (!prepared.redacted)
        return;
    // The original is kept whole or not at all; the oldest go first to keep within the budget.
    const ApiRequest &request = prepared.request;
    const qint64 bytes = request.body.size();
    if (bytes > kKeptOriginalBytes)
        return;
    originals_[id] = {request.method,  request.path, request.query.toString(QUrl::FullyEncoded), request.headers,
                      request.body,    bytes};
    originalBytes_ += bytes;
    while (originalBytes_ > kKeptOriginalBytes && !originals_.empty()) {
        originalBytes_ -= originals_.begin()->second.body.size();
        originals_.erase(originals_.begin());
    }
}

QList<RecordedRequest> ApiServer::requests(const QString &path) const
{
    log_->flush();
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(path.isEmpty()
                      ? QStringLiteral("SELECT method, path, query, headers, body, id, body_size FROM requests ORDER BY id")
                      : QStringLiteral("SELECT method, path, query, headers, body, id, body_size FROM requests "
                                       "WHERE path = ? ORDER BY id"));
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
                                 {}, query.value(4).toByteArray(), query.value(6).toLongLong()};
        const Json headers = storedJson(query, 3);
        if (headers.is_array()) {
            for (const Json &pair : headers) {
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string())
                    recorded.headers.append({QByteArray::fromStdString(pair[0].get<std::string>()),
                                             QByteArray::fromStdString(pair[1].get<std::string>())});
            }
        }
        list.append(recorded);
    }
    return list;
}

void ApiServer::clearRequests()
{
    log_->clear();
    log_->flush();
    originals_.clear();
    originalBytes_ = 0;
}

bool ApiServer::handleRequest(const QHttpServerRequest &httpRequest, QTcpSocket *socket)
{
    ApiRequest request;
    request.method = methodName(httpRequest.method());
    request.path = httpRequest.url().path();
    request.query = httpRequest.query();
    request.headers = httpRequest.headers();
    request.body = httpRequest.body();
    request.peer = socket->peerAddress();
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
        runLater(std::move(reply), socket, script ? script->status : 0, delayMs);
        return;
    }
    if (script && script->status)
        reply.status = script->status;
    send(socket, reply, delayMs);
}

void ApiServer::runLater(ApiReply reply, QTcpSocket *socket, int status, int delayMs)
{
    if (reply.workBytes <= 0) {
        execute(std::move(reply), socket, status, delayMs, 0);
        return;
    }
    if (waitingWork_.size() >= size_t(waitingWorkMost_)) {
        send(socket,
             ApiReply::failure(1, QStringLiteral("SERVER_BUSY"),
                               QStringLiteral("The server is busy: %1 such requests are waiting already; try again in "
                                              "a moment.").arg(waitingWorkMost_),
                               503),
             0);
        return;
    }
    waitingWork_.push_back({std::move(reply), socket, status, delayMs});
    startWaitingWork();
}

void ApiServer::startWaitingWork()
{
    while (!waitingWork_.empty()) {
        // Work larger than the whole budget runs alone.
        const qint64 bytes = std::min(waitingWork_.front().reply.workBytes, workBudgetBytes_);
        if (runningWork_ > 0 && workBytes_ + bytes > workBudgetBytes_)
            return;
        WaitingWork next = std::move(waitingWork_.front());
        waitingWork_.pop_front();
        // A client that went away meanwhile costs no work.
        if (!next.socket || next.socket->state() != QAbstractSocket::ConnectedState)
            continue;
        workBytes_ += bytes;
        ++runningWork_;
        execute(std::move(next.reply), next.socket, next.status, next.delayMs, bytes);
    }
}

void ApiServer::execute(ApiReply reply, QTcpSocket *socket, int status, int delayMs, qint64 heldBytes)
{
    runHandedBack([work = std::move(reply.work)] {
        try {
            return work();
        } catch (const std::exception &error) {
            return ApiReply::failure(1, QStringLiteral("SERVER_ERROR"), QString::fromUtf8(error.what()), 500);
        }
    })
        .then(this, [this, socket = QPointer<QTcpSocket>(socket), status, delayMs, heldBytes](ApiReply done) {
            if (heldBytes > 0) {
                workBytes_ -= heldBytes;
                --runningWork_;
                startWaitingWork();
            }
            if (status)
                done.status = status;
            if (socket)
                send(socket, done, delayMs);
        });
}

ApiReply ApiServer::answer(const Route &route, const ApiRequest &request)
{
    // A handler that throws answers 500; the server goes on with the next request. A change that could
    // not be stored says why.
    QString why;
    try {
        return route.handler(*this, request);
    } catch (const StoreError &error) {
        return ApiReply::failure(1, error.code, QString::fromUtf8(error.what()), error.status);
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
