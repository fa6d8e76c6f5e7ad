/*
 * Runs a local HTTP API server: connections deliver whole requests to receive(), which has
 * prepare() parse them, on the event loop or on a worker, and then passes them to serve(). That
 * logs the request, applies a script set for its path, finds the route, checks the sign-in and
 * sends the handler's reply, or first runs the reply's work under a byte budget. Accounts,
 * sessions, documents and scripts go through one SQLite connection, while RequestLog writes
 * request rows on its own thread through a second one. Values with secret names are redacted
 * before they reach the log. start() listens only if openFolder() accepted the data folder in the
 * constructor.
 */
#include "api_server/api_server.h"

#include "api_server/api_endpoints.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>

#include "api_server/request_guard.h"
#include "private_folder/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using Json = nlohmann::ordered_json;

// Ignores letter case and takes the first match in list order, so of a repeated header the first
// value wins. A missing header and one sent empty both come back as an empty array.
QByteArray firstHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Text that is not UTF-8 (a header's bytes as they came) is written with replacement characters, never thrown on.
QByteArray jsonBytes(const Json &json)
{
    // An indent of -1 gives compact text on one line, and false leaves non-ASCII letters as UTF-8
    // instead of escaping them.
    return QByteArray::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The comparison is exact, as HTTP methods are case-sensitive: "get" becomes OTHER. The result is
// both what the log stores and what findRoute() compares with a route's method.
QString methodName(const QByteArray &method)
{
    for (const char *known : {"GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH"}) {
        if (method == known)
            return QString::fromLatin1(known);
    }
    return QStringLiteral("OTHER");
}

// A status outside the list, such as one set by a script, gets OK below 400 and Error from 400 up:
// 204 reads OK, 418 reads Error.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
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
// Takes the place of a secret value in headers, queries, forms and JSON alike; the name beside it
// stays, so a reader of the log still sees that the field was sent.
constexpr const char *kRedacted = "[redacted]";

// Header, query and JSON names whose values are secrets: sign-in passwords, verification codes and tokens.
bool isSecretName(QString name)
{
    // Lower-casing first makes the tests below blind to letter case. "code" must be the whole name
    // or follow an underscore, so "verify_code" is secret and "barcode" is not; password, token
    // and secret count anywhere in the name.
    name = name.toLower();
    return name == QLatin1String("authorization") || name == QLatin1String("proxy-authorization")
           || name == QLatin1String("cookie") || name == QLatin1String("code") || name.endsWith(QLatin1String("_code"))
           || name.contains(QLatin1String("password")) || name.contains(QLatin1String("token"))
           || name.contains(QLatin1String("secret"));
}

// Whether anything was redacted.
bool redactJson(Json &json)
{
    // The recursion stays shallow because redactBody() turns away documents deeper than
    // kRecordedDepth before it calls this.
    bool redacted = false;
    if (json.is_object()) {
        for (auto &[key, value] : json.items()) {
            // A secret name hides its whole value, an object or array included, without looking
            // inside. A null has nothing to hide: it goes to the other branch and stays null.
            if (isSecretName(QString::fromStdString(key)) && !value.is_null()) {
                value = kRedacted;
                redacted = true;
            } else {
                // The call stands to the left of || on purpose: the other way round, a true
                // `redacted` would skip it, and values after the first hidden one would keep their
                // secrets.
                redacted = redactJson(value) || redacted;
            }
        }
    } else if (json.is_array()) {
        for (Json &value : json)
            redacted = redactJson(value) || redacted;
    }
    return redacted;
}

// Also serves form bodies, which redactBody() reads into a QUrlQuery because they have the same
// syntax.
bool redactQuery(QUrlQuery &query)
{
    bool redacted = false;
    // Names are compared decoded, so one written with percent escapes is recognised too.
    QList<QPair<QString, QString>> items = query.queryItems(QUrl::FullyDecoded);
    for (auto &[key, value] : items) {
        if (isSecretName(key)) {
            value = QLatin1String(kRedacted);
            redacted = true;
        }
    }
    // Written back only after a change, so a query without secrets is not rebuilt.
    if (redacted)
        query.setQueryItems(items);
    return redacted;
}

// Counts nested containers: 5 gives 0, [] gives 1 and {"a":[1]} gives 2, as each object or array
// adds one to its deepest child.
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
    // Must come before the JSON tests: prepare() leaves `parsed` discarded for a form, so further
    // down it would be taken for an unreadable body and recorded with its secrets. Testing only
    // the start of the type allows for a charset after it.
    if (contentType.startsWith("application/x-www-form-urlencoded")) {
        QUrlQuery form(QString::fromUtf8(body));
        if (!redactQuery(form))
            return false;
        // The form is encoded anew, so its spelling may differ from what came even beside the
        // hidden values.
        body = form.toString(QUrl::FullyEncoded).toUtf8();
        return true;
    }
    // There are two ways to be too deep: the parser gave up, which shows only in how its error
    // text begins, or it read the document and depthOf() counts more than 64 levels. The first
    // test depends on the wording of JsonInput's message.
    const bool tooDeep = parsed.is_discarded() ? parseError.startsWith(QLatin1String("nested deeper than"))
                                               : depthOf(parsed) > kRecordedDepth;
    if (tooDeep) {
        body = "[not recorded: nested deeper than " + QByteArray::number(kRecordedDepth) + " levels]";
        return true;
    }
    // A lone string or number has no names to judge by, and unread content has no structure to
    // walk.
    if (parsed.is_discarded() || !parsed.is_structured())
        return false;
    // `parsed` is const and shared with the handler, so the values are hidden in a copy and the
    // handler still gets the real ones.
    Json json = parsed;
    if (!redactJson(json))
        return false;
    body = jsonBytes(json);
    return true;
}

// The request as api.db records it; `redacted` tells whether it differs from what came.
RecordedRequest recordOf(const ApiRequest &request, const QString &parseError, bool *redacted)
{
    // Works on a copy, because the request goes on to the handler with its own parameters.
    QUrlQuery query = request.query;
    *redacted = redactQuery(query);
    // The size is taken from the request before its body is redacted, so it tells what the client
    // sent, whatever the log keeps of it.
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

// The sessions table holds tokens only in this form. The digest has no salt, so the same token
// gives the same text each time, which the lookups by equality need.
QString digestOf(const QString &secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// For statements whose failure the server can live with: it logs the error and returns false,
// where ApiServer::change() throws. The query must be prepared and its values bound.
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
    // Opening /dev/null needs nothing but a descriptor, so it fails with EMFILE when the process
    // is at its limit and with ENFILE when the whole system is. change() uses this to tell a
    // passing shortage from a lasting storage error.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return false;
    }
    // errno still comes from open() above, so no other call may be put between them.
    return errno == EMFILE || errno == ENFILE;
}

// Connections share api.db: a write of one waits for the other's instead of failing at once.
void shareDatabase(QSqlDatabase &db)
{
    // Building the query with its text runs it at once. The timeout, in milliseconds, belongs to
    // one connection, so the constructor and the log's thread each call this for their own.
    QSqlQuery(QStringLiteral("PRAGMA busy_timeout = 10000"), db);
}

// The result may be a discarded value, so test its type before reading it, as requests() does with
// is_array().
ApiServer::Json storedJson(const QSqlQuery &query, int column)
{
    return JsonInput::parse(query.value(column).toByteArray());
}

} // namespace

// Writes the request log into api.db on a thread of its own, through a connection of its own, so that a
// large body or a slow disk never holds the event loop; requests() first waits for what was queued. The log
// keeps about `limitBytes` of the newest requests: past it the oldest go.
class RequestLog {
public:
    struct Row {
        // Given by ApiServer::record() and not by SQLite, so that the row and the original kept in
        // memory share one key.
        qint64 id = 0;
        RecordedRequest recorded;
    };

    // The path is captured by copy, as the thread outlives the caller's string.
    RequestLog(const QString &dbFile, qint64 limitBytes)
        : limitBytes_(limitBytes), thread_([this, dbFile] { run(dbFile); })
    {
    }

    // Rows still queued are written first: run() leaves its loop only when the queue is empty, so
    // join() may wait for a last batch.
    ~RequestLog()
    {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, or the thread could test its condition, miss the notification
            // and sleep on while join() waits for it.
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    void add(Row row)
    {
        // The extra 1024 is a flat charge for the headers, path and bookkeeping, so requests
        // without a body count too: the 64 MiB bound admits at most 65,536 of them.
        const qint64 bytes = row.recorded.body.size() + 1024;
        {
            std::lock_guard lock(mutex_);
            // queuedBytes_ still includes the batch being written, as run() subtracts it only
            // afterwards. A single row above the bound is dropped even when the queue is empty.
            if (queuedBytes_ + bytes > kQueuedLogBytes) {
                ++dropped_;
                return;
            }
            queuedBytes_ += bytes;
            queue_.push_back({std::move(row), bytes, false});
            ++queued_;
        }
        // Callers of flush() wait on the same condition as the log's thread; waking just one
        // waiter might wake the wrong one.
        changed_.notify_all();
    }

    // Queued as an entry of its own, so it keeps its place in the order: rows added before it are
    // deleted, rows added after it stay. It counts no bytes and is not subject to the bound.
    void clear()
    {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back({{}, 0, true});
            ++queued_;
        }
        changed_.notify_all();
    }

    // Deletes nothing itself; run() copies the limit when it takes a batch, so the new value
    // applies from the next one.
    void setLimit(qint64 bytes)
    {
        std::lock_guard lock(mutex_);
        limitBytes_ = bytes;
    }

    // Waits until every row queued so far is written.
    void flush()
    {
        std::unique_lock lock(mutex_);
        // The goal is fixed on entry, so later rows do not prolong the wait: with 5 entries queued
        // and 3 written it returns at 5, even if a sixth has come meanwhile.
        const qint64 wanted = queued_;
        changed_.wait(lock, [&] { return written_ >= wanted; });
    }

private:
    // `bytes` keeps what add() charged, so that run() gives back exactly that. With `clear` set,
    // the row is not used.
    struct Entry {
        Row row;
        qint64 bytes = 0;
        bool clear = false;
    };

    // What a row takes in the file, near enough.
    static constexpr const char *kRowBytes =
        "(IFNULL(LENGTH(CAST(body AS BLOB)), 0) + IFNULL(LENGTH(CAST(headers AS BLOB)), 0) + "
        "IFNULL(LENGTH(CAST(path AS BLOB)), 0) + IFNULL(LENGTH(CAST(query AS BLOB)), 0) + 64)";

    void run(const QString &dbFile)
    {
        // Connection names are shared by the whole process; the random part keeps the logs of two
        // servers apart.
        const QString name = QStringLiteral("api_log_") + QUuid::createUuid().toString(QUuid::Id128);
        {
            // The enclosing scope ends every handle and query of this connection before
            // removeDatabase() below, which must not find any in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(dbFile);
            if (!db.open())
                qWarning("api server: the request log cannot open %s", qPrintable(dbFile));
            shareDatabase(db);
            {
                // What earlier runs left in the table is summed up once; from here on write() and
                // trim() keep storedBytes_ current. The requests table must exist by now, which
                // the ApiServer constructor sees to.
                QSqlQuery size(db);
                if (size.exec(QStringLiteral("SELECT COALESCE(SUM%1, 0) FROM requests").arg(QLatin1String(kRowBytes)))
                    && size.next())
                    storedBytes_ = size.value(0).toLongLong();
                // A statement left open would hold its read lock, and every write of the server would wait.
                size.finish();
            }
            std::unique_lock lock(mutex_);
            for (;;) {
                changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty())
                    break;
                std::deque<Entry> batch;
                // Taking the whole queue in one step lets add() go on while the batch is written
                // without the mutex, and gives write() a batch for one transaction.
                batch.swap(queue_);
                const qint64 limit = limitBytes_;
                lock.unlock();
                // Nothing a request brings may end the process: a row that cannot be written is said and dropped.
                try {
                    write(db, batch);
                    trim(db, limit);
                } catch (const std::exception &error) {
                    qWarning("api server: the request log could not be written: %s", error.what());
                } catch (...) {
                    qWarning("api server: the request log could not be written");
                }
                lock.lock();
                // Given back only now, so that a batch in writing still counts against the bound
                // on memory.
                for (const Entry &entry : batch)
                    queuedBytes_ -= entry.bytes;
                // Advances for a batch that failed too; otherwise flush() would wait for it
                // forever.
                written_ += qint64(batch.size());
                // Reported once per batch with the number dropped, so an overloaded log does not
                // add a warning for each request.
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

    void write(QSqlDatabase &db, const std::deque<Entry> &batch)
    {
        // One transaction for the batch saves SQLite a sync to disk per row. A row that fails is
        // reported by exec() and the others still go in.
        db.transaction();
        QSqlQuery query(db);
        for (const Entry &entry : batch) {
            if (entry.clear) {
                query.prepare(QStringLiteral("DELETE FROM requests"));
                exec(query);
                // Entries are handled in order, so rows before the clear drop out of the total and
                // rows after it count from zero.
                storedBytes_ = 0;
                continue;
            }
            const RecordedRequest &recorded = entry.row.recorded;
            // A list of pairs and not an object, so that repeated names and their order survive;
            // requests() reads the same shape back.
            Json headers = Json::array();
            for (const auto &[name, value] : recorded.headers)
                headers.push_back(Json::array({name.toStdString(), value.toStdString()}));
            const QByteArray headersText = jsonBytes(headers);
            // Only the start of a long body is stored; its full length goes into body_size.
            const QByteArray body = recorded.body.left(ApiServer::kLoggedBodyBytes);
            query.prepare(QStringLiteral("INSERT INTO requests (id, method, path, query, headers, body, body_size) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            query.addBindValue(entry.row.id);
            query.addBindValue(recorded.method);
            query.addBindValue(recorded.path);
            query.addBindValue(recorded.query);
            query.addBindValue(QString::fromUtf8(headersText));
            query.addBindValue(body);
            query.addBindValue(recorded.bodySize);
            // The same sum as kRowBytes, path and query measured in UTF-8, so that the running
            // total agrees with what trim() subtracts and with what the next start measures.
            if (exec(query))
                storedBytes_ += body.size() + headersText.size() + recorded.path.toUtf8().size()
                                + recorded.query.toUtf8().size() + 64;
        }
        if (!db.commit())
            qWarning("api server: the request log could not be written: %s", qPrintable(db.lastError().text()));
    }

    // Drops the oldest rows once the log passes its limit, down to three quarters of it, so that not every
    // batch deletes.
    void trim(QSqlDatabase &db, qint64 limit)
    {
        if (storedBytes_ <= limit)
            return;
        QSqlQuery oldest(db);
        oldest.setForwardOnly(true);
        if (!oldest.exec(QStringLiteral("SELECT id, %1 FROM requests ORDER BY id").arg(QLatin1String(kRowBytes))))
            return;
        qint64 cut = -1;
        qint64 left = storedBytes_;
        // With a limit of 1000, 1100 bytes stored and rows of 100 each, four rows go and 700 bytes
        // stay, as the loop ends once no more than 750 are left. Dividing before multiplying keeps
        // a large limit from overflowing.
        while (left > limit / 4 * 3 && oldest.next()) {
            cut = oldest.value(0).toLongLong();
            left -= oldest.value(1).toLongLong();
        }
        // The open read has to end before the delete below, for the same reason as the size query
        // in run().
        oldest.finish();
        if (cut < 0)
            return;
        QSqlQuery drop(db);
        // Ids rise with time, so the rows up to the last one read are exactly those summed above.
        drop.prepare(QStringLiteral("DELETE FROM requests WHERE id <= ?"));
        drop.addBindValue(cut);
        // The total changes only if the delete worked, so after a failure the next batch tries
        // again.
        if (exec(drop))
            storedBytes_ = std::max<qint64>(0, left);
    }

    // Guards the queue, the counters, stopping_ and limitBytes_.
    std::mutex mutex_;
    // Serves both directions: a new entry or a stop wakes the log's thread, a finished batch wakes
    // flush().
    std::condition_variable changed_;
    std::deque<Entry> queue_;
    qint64 queuedBytes_ = 0;
    // Running totals of entries, clears included, that are never reset; the difference to written_
    // is what still waits.
    qint64 queued_ = 0;
    qint64 written_ = 0;
    qint64 dropped_ = 0;
    bool stopping_ = false;
    qint64 limitBytes_;
    // Written by the log's thread only.
    qint64 storedBytes_ = 0;
    // Must stay the last member: the thread starts in the constructor's initialiser list and uses
    // the others at once, so they have to be built before it.
    std::thread thread_;
};

QByteArray ApiRequest::header(const QByteArray &name) const
{
    return firstHeader(headers, name);
}

// Uses what prepare() parsed and reads the body only for a request that did not pass through it. A
// discarded value becomes null, so a form body or unreadable text gives handlers an ordinary null
// to test for.
ApiRequest::Json ApiRequest::json() const
{
    const Json json = parsed ? *parsed : JsonInput::parse(body);
    return json.is_discarded() ? Json() : json;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    return firstHeader(headers, name);
}

// Tells a header sent empty from one that is missing, which header() cannot.
bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    return std::any_of(headers.begin(), headers.end(),
                       [&](const auto &pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

// Wraps the payload as err 0, empty msg and code, and the data; failure() writes the same first
// three fields and no data.
ApiReply ApiReply::ok(const Json &data)
{
    return bytes(200, jsonBytes(Json{{"err", 0}, {"msg", ""}, {"code", ""}, {"data", data}}), "application/json");
}

// `err` is the application's number inside the body and `status` the HTTP one, and they are
// independent: a missing sign-in goes out as err 1 with status 401, while a scripted error without
// a status goes out with 200.
ApiReply ApiReply::failure(qint64 err, const QString &code, const QString &msg, int status)
{
    return bytes(status, jsonBytes(Json{{"err", err}, {"msg", msg.toStdString()}, {"code", code.toStdString()}}),
                 "application/json");
}

ApiReply ApiReply::bytes(int status, const QByteArray &body, const QByteArray &contentType)
{
    ApiReply reply;
    reply.status = status;
    reply.contentType = contentType;
    reply.body = body;
    return reply;
}

// Carries a function in place of a body; serve() sees `work` and passes the reply to runLater().
// `workBytes` is the charge against the budget for such work, and with 0 or less it starts at
// once, uncharged.
ApiReply ApiReply::later(std::function<ApiReply()> work, qint64 workBytes)
{
    ApiReply reply;
    reply.work = std::move(work);
    reply.workBytes = workBytes;
    return reply;
}

// Notes only the path and size; the connection sends the file in pieces when the answer's turn
// comes. The size goes into Content-Length as given, so the file must still hold that many bytes
// then.
ApiReply ApiReply::file(const QString &path, qint64 size, const QByteArray &contentType)
{
    ApiReply reply = bytes(200, {}, contentType);
    reply.bodyFile = path;
    reply.bodyFileBytes = size;
    return reply;
}

QByteArray ApiReply::head(bool closing) const
{
    QByteArray answer = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
    answer += "Content-Type: " + contentType + "\r\n";
    if (closing)
        answer += "Connection: close\r\n";
    // Written for an empty body as well: on a connection that stays open, the client finds the end
    // of the answer by this length.
    const qint64 length = bodyFile.isEmpty() ? body.size() : bodyFileBytes;
    answer += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    return answer;
}

// Suits replies whose body is in memory; for a file reply it yields the head alone.
QByteArray ApiReply::message(bool closing) const
{
    return head(closing) + body;
}

ApiReply ApiReply::page(const ApiRequest &request, const std::vector<Json> &items, const std::function<Json(Json)> &shown)
{
    // Both bounds keep (page - 1) * size and total + size far inside qint64.
    constexpr qint64 maxPageSize = 10000;
    constexpr qint64 maxPage = 1'000'000'000;
    // A missing or unreadable number turns into 0 and is raised to 1, as a negative one is, so a
    // request without "ps" gets pages of one item.
    const auto number = [&](const char *key, qint64 most) {
        return std::clamp<qint64>(request.query.queryItemValue(QLatin1String(key)).toLongLong(), 1, most);
    };
    const qint64 page = number("pn", maxPage);
    const qint64 size = number("ps", maxPageSize);
    const qint64 total = qint64(items.size());
    Json list = Json::array();
    // Page 3 with size 10 over 25 items covers indexes 20 to 24. A page past the end gives an
    // empty list, not an error.
    for (qint64 at = (page - 1) * size; at < std::min(total, page * size); ++at)
        list.push_back(shown ? shown(items[size_t(at)]) : items[size_t(at)]);
    // The page count rounds up: 25 items at 10 a page make (25 + 9) / 10 = 3. An empty list still
    // counts as one page.
    return ok({{"page", page},
               {"page_size", size},
               {"total_row", total},
               {"total_page", std::max<qint64>(1, (total + size - 1) / size)},
               {"list", list}});
}

// Opens the stored state, brings the tables of an earlier layout up to date and registers the
// endpoints, but listens to nothing until start().
ApiServer::ApiServer(const QString &dataDir, QObject *parent)
    : QObject(parent), dataDir_(dataDir),
      connectionName_(QStringLiteral("api_server_") + QUuid::createUuid().toString(QUuid::Id128)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    const bool usable = openFolder();
    auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    const QString dbFile = QDir(dataDir_).filePath(QStringLiteral("api.db"));
    // A refused folder is never opened: the server keeps its state in memory only, and start() fails.
    db.setDatabaseName(usable ? dbFile : QStringLiteral(":memory:"));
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
        // Each statement stands alone: if one fails, the error is logged and the rest still run.
        query.prepare(QString::fromLatin1(statement));
        exec(query);
    }
    // A log of an older folder kept whole bodies and no sizes.
    if (!query.exec(QStringLiteral("SELECT body_size FROM requests LIMIT 0"))) {
        query.prepare(QStringLiteral("ALTER TABLE requests ADD COLUMN body_size INTEGER"));
        exec(query);
    }
    // The log inserts its ids explicitly, so numbering must go on above the highest stored one or
    // the primary key would clash. An empty table gives NULL, which reads as 0, and the first id
    // is 1.
    if (query.exec(QStringLiteral("SELECT MAX(id) FROM requests")) && query.next())
        nextRequestId_ = query.value(0).toLongLong() + 1;
    // Started after the tables exist and the highest id is read, as its thread uses the table at
    // once. With a refused folder log_ stays null, and record(), requests() and clearRequests() do
    // nothing.
    if (usable)
        log_ = std::make_unique<RequestLog>(dbFile, kLogBytes);
    registerApiEndpoints(*this);
}

// On failure the reason is left in refused_, where start() finds it.
bool ApiServer::openFolder()
{
    // The log, the accounts and the stored objects are the developer's alone: a folder someone else made
    // first, or may write in, could hand them a database of theirs.
    const QByteArray folder = QFile::encodeName(QDir::cleanPath(QDir(dataDir_).absolutePath()));
    // Missing parents are made with ordinary permissions; only the last folder has to be private,
    // so it is made separately.
    QDir().mkpath(QFileInfo(QString::fromLocal8Bit(folder)).path());
    // Passing 0700 here gives a new folder its mode from the first moment. One that exists already
    // is no error at this point, since the next check judges it.
    if (::mkdir(folder.constData(), 0700) != 0 && errno != EEXIST) {
        refused_ = QStringLiteral("cannot make %1: %2").arg(dataDir_, qt_error_string(errno));
        return false;
    }
    // Comes before any change of permissions: narrowing the mode first would hide that others
    // could write in the folder until now.
    if (!PrivateFolder::isPrivate(QString::fromLocal8Bit(folder), ::geteuid())) {
        refused_ = QStringLiteral("%1 is not a folder of this user's that only this user can write in").arg(dataDir_);
        return false;
    }
    // The mode given to mkdir() applies only to a folder made just now; this narrows one that was
    // there before.
    QFile::setPermissions(dataDir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // api.db and its journals are opened where they are, never through a link. SQLite gives its journal the
    // database's mode, so creating api.db 0600 covers both.
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        // lstat() reports on a link itself where stat() would follow it. A name that does not
        // exist passes, as SQLite makes these files when it needs them.
        struct stat status {};
        const QByteArray journal = folder + "/api.db" + suffix;
        if (::lstat(journal.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
            refused_ = QStringLiteral("%1 is not a plain file").arg(QString::fromLocal8Bit(journal));
            return false;
        }
    }
    const QByteArray dbFile = folder + "/api.db";
    // O_NOFOLLOW makes this fail if api.db is a link. The descriptor only creates, checks and
    // prepares the file; SQLite opens it by name later.
    int descriptor = ::open(dbFile.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    const bool writable = descriptor >= 0;
    // A database the user made read-only is still served, every change answered as failed.
    if (descriptor < 0 && (errno == EACCES || errno == EROFS))
        descriptor = ::open(dbFile.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        refused_ = QStringLiteral("cannot open %1 as a plain file: %2").arg(QString::fromLocal8Bit(dbFile),
                                                                             qt_error_string(errno));
        return false;
    }
    // Asks the open descriptor and not the path, so the answer is about the very file that was
    // opened. A second hard link would make the same content reachable under another name, so a
    // count other than 1 is refused.
    struct stat status {};
    const bool plain = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()
                       && status.st_nlink == 1;
    // The mode given to open() counts only for a new file, so an older api.db with wider
    // permissions is brought to 0600 here; one opened read-only keeps its mode.
    if (plain && writable)
        ::fchmod(descriptor, 0600);
    ::close(descriptor);
    if (!plain) {
        refused_ = QStringLiteral("%1 is not a plain file of this user's own").arg(QString::fromLocal8Bit(dbFile));
        return false;
    }
    return true;
}

ApiServer::~ApiServer()
{
    // Connections go first, while what they answer through is still here.
    delete tcp_;
    tcp_ = nullptr;
    // Joins the log's thread, which first writes what is still queued.
    log_.reset();
    // false fetches the connection without opening it. The temporary handle is gone at the end of
    // the statement, before removeDatabase() needs the connection unused.
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

bool ApiServer::start(quint16 port, const QHostAddress &address)
{
    if (!refused_.isEmpty()) {
        qWarning().noquote() << "api server:" << refused_;
        return false;
    }
    auto *server = new GuardedTcpServer(std::chrono::seconds(1), this);
    if (!server->listenHeld(address, port)) {
        delete server;
        return false;
    }
    connect(server, &QTcpServer::newConnection, this, [this, server] {
        // One signal may stand for several connections, so the loop takes all that are pending.
        while (QTcpSocket *socket = server->nextPendingConnection()) {
            // No pointer has to be kept, because the socket becomes the connection's parent and
            // deletes it along with itself. All connections share bodyBudget_, while each copies
            // the limits.
            new ApiConnection(socket, limits_, bodyBudget_,
                              [this](ApiConnection &connection, qint64 id, ApiConnection::Incoming incoming) {
                                  receive(connection, id, std::move(incoming));
                              });
        }
    });
    // The former listener goes only once the new one is listening, so a start() that fails leaves
    // the server as it was.
    delete tcp_;
    tcp_ = server;
    // Read back from the listener, since port 0 lets the system choose a free one.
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
    // The colons of an IPv6 address would run into the one before the port, so a URL needs it in
    // square brackets.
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

// Registering the same method and path again replaces the handler, so a caller can put its own in
// place of a built-in one. The new entry goes to the end of the list, which matters to
// findRoute().
void ApiServer::route(const QString &method, const QString &path, Handler handler, Access access)
{
    routes_.removeIf([&](const Route &route) { return route.method == method && route.path == path; });
    routes_.append({method, path, std::move(handler), access});
}

// The first match in registration order wins, exact or wildcard, so a path of its own must be
// registered before a wildcard that covers it. The pointer leads into routes_ and holds only until
// route() changes the list.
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

// A script belongs to a path whatever the method, and a new one replaces the old. It is stored in
// api.db, so it outlasts a restart until clearScript().
void ApiServer::script(const QString &path, const ApiScript &script)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO scripts (path, status, err, code, msg, delay_ms, refuse) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(path);
    query.addBindValue(script.status);
    // A missing err is stored as NULL, which scriptOf() turns back into none; err 0 stays a value
    // of its own and does make serve() answer from the script.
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
    // A query that fails counts as no script, and the request is served as usual.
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

// For writes whose failure the client must hear of: it throws a StoreError, which answer() turns
// into the reply's code, text and status. `what` names the thing in the message.
void ApiServer::change(QSqlQuery &query, const QString &what)
{
    if (query.exec())
        return;
    const QString why = query.lastError().text();
    qWarning().noquote() << "api server: could not store" << what << ':' << why;
    // Checked right after the failure, while the shortage still shows. It can pass as other
    // connections close, so the client is told to try again.
    if (outOfDescriptors())
        throw StoreError(QStringLiteral("SERVER_BUSY"),
                         QStringLiteral("the server is busy (no file left to open); try again in a moment"), 503);
    throw StoreError(QStringLiteral("STORE_FAILED"), QStringLiteral("the server could not store %1: %2").arg(what, why));
}

void ApiServer::addUser(const QString &userId, const Json &record)
{
    // Anything but an object starts as an empty one, and the id is set whatever the record said,
    // so that the row's key and the record agree.
    Json stored = record.is_object() ? record : Json::object();
    stored["id"] = userId.toStdString();
    // Without the replacing handler of jsonBytes(), dump() throws on text that is not UTF-8: such
    // a record is refused, not altered.
    const std::string text = stored.dump();
    // The limit on request bodies also bounds a stored record, measured in bytes of UTF-8.
    // Checking before the write leaves the former record in place.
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
    // An unknown user and a failed read both come back as none.
    if (!exec(query) || !query.next())
        return std::nullopt;
    return storedJson(query, 0);
}

QString ApiServer::issueToken(const QString &userId)
{
    // The caller gets the token itself and the table only its digest, so it cannot be read back
    // later.
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("INSERT INTO sessions (token, user_id, expires) VALUES (?, ?, ?)"));
    query.addBindValue(digestOf(token));
    query.addBindValue(userId);
    // The expiry is fixed at sign-in; userOfToken() does not extend it.
    query.addBindValue(now() + tokenLifetimeMs_);
    change(query, QStringLiteral("the sign-in"));
    return token;
}

// A token that is unknown or already revoked matches no row, which is not an error.
void ApiServer::revokeToken(const QString &token)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE token = ?"));
    query.addBindValue(digestOf(token));
    change(query, QStringLiteral("the sign-out"));
}

// `keep` is the token as the client holds it, not its digest; with it a user's other sessions end
// while that one stays signed in.
void ApiServer::revokeTokensOf(const QString &userId, const QString &keep)
{
    QSqlQuery query(QSqlDatabase::database(connectionName_));
    query.prepare(QStringLiteral("DELETE FROM sessions WHERE user_id = ? AND token != ?"));
    query.addBindValue(userId);
    // No digest is "-": without a session to keep, every one goes.
    query.addBindValue(keep.isEmpty() ? QStringLiteral("-") : digestOf(keep));
    change(query, QStringLiteral("the sign-out"));
}

// Removes the sessions, the record and just the documents named, so the caller must list every
// document that belongs to the account.
void ApiServer::removeUser(const QString &userId, const QStringList &documents)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_);
    // One transaction covers all the deletes: a failure on the way restores the account whole
    // instead of leaving, say, its sessions gone and its record there.
    if (!db.transaction())
        throw StoreError(QStringLiteral("STORE_FAILED"),
                         QStringLiteral("the server could not remove the account: %1").arg(db.lastError().text()));
    try {
        QSqlQuery query(db);
        for (const QString &statement : {QStringLiteral("DELETE FROM sessions WHERE user_id = ?"),
                                         QStringLiteral("DELETE FROM users WHERE id = ?")}) {
            query.prepare(statement);
            query.addBindValue(userId);
            change(query, QStringLiteral("the account's removal"));
        }
        for (const QString &name : documents) {
            query.prepare(QStringLiteral("DELETE FROM documents WHERE name = ?"));
            query.addBindValue(name);
            change(query, QStringLiteral("the account's removal"));
        }
        // Thrown inside the try, so that a commit that fails is rolled back as well.
        if (!db.commit())
            throw StoreError(QStringLiteral("STORE_FAILED"),
                             QStringLiteral("the server could not remove the account: %1").arg(db.lastError().text()));
    } catch (...) {
        db.rollback();
        throw;
    }
    // Said gone only once nothing of it is found.
    QSqlQuery left(db);
    left.prepare(QStringLiteral("SELECT (SELECT COUNT(*) FROM users WHERE id = ?) + "
                                "(SELECT COUNT(*) FROM sessions WHERE user_id = ?)"));
    left.addBindValue(userId);
    left.addBindValue(userId);
    // A check that cannot be run counts as not gone, so success is reported only after both counts
    // were read as 0.
    const bool userGone = exec(left) && left.next() && left.value(0).toLongLong() == 0;
    const bool documentsGone = std::none_of(documents.begin(), documents.end(),
                                            [&](const QString &name) { return document(name).has_value(); });
    if (!userGone || !documentsGone)
        throw StoreError(QStringLiteral("STORE_FAILED"), QStringLiteral("the account's data could not all be removed"));
}

// Empty means not signed in, and covers an empty, unknown or expired token and a failed query
// alike; serve() answers NO_LOGIN to it on routes that need a user.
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

namespace {

// The keys wrong attempts are counted under: the account in one spelling whatever the letters' case, and the
// client's address.
QString accountKey(const QString &account, ApiServer::Attempt kind)
{
    // The prefixes keep the two counts apart, so wrong codes do not pause the account's sign-in by
    // password.
    return (kind == ApiServer::Attempt::password ? QStringLiteral("password:") : QStringLiteral("code:"))
           + account.toCaseFolded();
}

// Every local client comes from this machine's own addresses, and a client picks any of 127.0.0.0/8: a pause
// by address would shut out every local client at once while a sprayer moves to the next address.
std::optional<QString> addressKey(const QHostAddress &peer)
{
    // On a socket that takes both protocols, an IPv4 client shows as an IPv6 address with its own
    // inside; unwrapping it lets loopback be recognised in that form too.
    bool mapped = false;
    const QHostAddress v4(peer.toIPv4Address(&mapped));
    if (peer.isLoopback() || (mapped && v4.isLoopback()))
        return std::nullopt;
    return QStringLiteral("address:") + peer.toString();
}

} // namespace

// Gives the milliseconds still to wait, the longer of the account's and the address's pause, or
// none when neither has reached its limit. It only reads; noteWrongAttempt() does the counting.
std::optional<qint64> ApiServer::attemptPause(const QString &account, const QHostAddress &peer, Attempt kind) const
{
    const qint64 since = now() - kAttemptWindowMs;
    std::optional<qint64> pause;
    const auto check = [&](const QString &key, int most) {
        const auto found = wrongAttempts_.constFind(key);
        if (found == wrongAttempts_.cend())
            return;
        const std::deque<qint64> &times = *found;
        const auto recent = std::count_if(times.begin(), times.end(), [&](qint64 at) { return at > since; });
        // If the limit were 5 and the window 60 s, wrong attempts at 10, 20, 30, 40 and 50 s,
        // checked at 55 s, would put `since` at -5 and the wait at 10 + 5 = 15 s, ending at 70 s.
        // Passing this test also ensures that `times` has at least `most` entries for the index
        // below.
        if (recent < most)
            return;
        // The window opens again when the oldest of the last `most` leaves it.
        const qint64 wait = times[times.size() - size_t(most)] - since;
        pause = std::max(pause.value_or(0), wait);
    };
    check(accountKey(account, kind), kWrongAttempts);
    if (const auto address = addressKey(peer))
        check(*address, kWrongAttemptsPerAddress);
    return pause;
}

void ApiServer::noteWrongAttempt(const QString &account, const QHostAddress &peer, Attempt kind)
{
    const qint64 at = now();
    // Each key goes with the number of times worth keeping for it; a loopback client is counted by
    // account alone.
    std::vector<std::pair<QString, int>> keys{{accountKey(account, kind), kWrongAttempts}};
    if (const auto address = addressKey(peer))
        keys.emplace_back(*address, kWrongAttemptsPerAddress);
    for (const auto &[key, most] : keys) {
        // Only a new key makes the table grow, so a known one skips the cleanup.
        if (!wrongAttempts_.contains(key) && wrongAttempts_.size() >= mostAttemptKeys_) {
            // Only what a window still counts is kept; past the bound the account or address whose last
            // attempt is oldest is let go.
            wrongAttempts_.removeIf([&](const auto &entry) { return entry.value().back() <= at - kAttemptWindowMs; });
            while (!wrongAttempts_.isEmpty() && wrongAttempts_.size() >= mostAttemptKeys_) {
                // back() is valid here, as a list of times gets its first entry in the same call
                // that creates it.
                auto oldest = std::min_element(wrongAttempts_.begin(), wrongAttempts_.end(),
                                               [](const auto &a, const auto &b) { return a.back() < b.back(); });
                wrongAttempts_.erase(oldest);
            }
        }
        std::deque<qint64> &times = wrongAttempts_[key];
        times.push_back(at);
        // attemptPause() needs no more than the last `most` times to find its answer, so older
        // ones go and a key's memory stays bounded.
        while (times.size() > size_t(most))
            times.pop_front();
    }
}

void ApiServer::setDocument(const QString &name, const Json &value)
{
    const std::string text = value.dump();
    // Tested before the write, so a refused document leaves the stored one as it was.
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
    // Reported and then treated like a missing document, so callers have one case to handle and
    // sample() moves on to its next source.
    if (json.is_discarded()) {
        qWarning().noquote() << "api server: the stored document" << name << "is not readable:" << error;
        return std::nullopt;
    }
    return json;
}

// Tries three sources in turn: the document in api.db, a .json file of that name in the data
// folder, then the value passed in. The file is read at each call, so an edit shows without a
// restart.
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

// Kept in memory only, so it ends with the process. Storing under a known name replaces both value
// and lifetime and, as the table does not grow, pushes nothing out.
void ApiServer::keepSecret(const QString &name, const QString &value, qint64 lifetimeMs)
{
    const qint64 at = now();
    if (!secrets_.contains(name) && secrets_.size() >= mostSecrets_) {
        secrets_.removeIf([&](const auto &entry) { return entry.value().expires <= at; });
        // Past the bound the one that would go first goes now.
        while (!secrets_.isEmpty() && secrets_.size() >= mostSecrets_) {
            secrets_.erase(std::min_element(secrets_.begin(), secrets_.end(),
                                            [](const Secret &a, const Secret &b) { return a.expires < b.expires; }));
        }
    }
    secrets_.insert(name, {value, at + lifetimeMs});
}

// A secret kept at 1000 for 500 ms is still given at 1499 and gone at 1500. Reading does not use
// it up; a caller that wants it taken once follows with forgetSecret().
std::optional<QString> ApiServer::secret(const QString &name) const
{
    const auto found = secrets_.constFind(name);
    if (found == secrets_.cend() || found->expires <= now())
        return std::nullopt;
    return found->value;
}

void ApiServer::setLogLimit(qint64 bytes)
{
    if (log_)
        log_->setLimit(bytes);
}

void ApiServer::forgetSecret(const QString &name)
{
    secrets_.remove(name);
}

// Runs on a worker for large bodies, so it may use nothing of the server; the lambda in receive()
// does not even capture `this`.
ApiServer::Prepared ApiServer::prepare(ApiRequest request)
{
    Prepared prepared;
    // Any body but a form is tried as JSON, whatever its declared type, so that secrets in JSON
    // sent under another type are hidden in the log too.
    if (!request.body.isEmpty() && !request.header("Content-Type").startsWith("application/x-www-form-urlencoded")) {
        request.parsed = std::make_shared<const Json>(JsonInput::parse(request.body, &prepared.jsonError));
        // An uploaded file does not parse either, and that is no error; only a body declared as
        // JSON is turned away for it.
        if (request.parsed->is_discarded() && request.header("Content-Type").startsWith("application/json"))
            prepared.unreadable = QStringLiteral("the body is not readable JSON: %1").arg(prepared.jsonError);
    } else {
        // The discarded value says that there is no JSON and keeps ApiRequest::json() from parsing
        // the body after all.
        request.parsed = std::make_shared<const Json>(Json(Json::value_t::discarded));
    }
    // Has to come before the move below, which empties `request`.
    prepared.recorded = recordOf(request, prepared.jsonError, &prepared.redacted);
    prepared.request = std::move(request);
    return prepared;
}

void ApiServer::record(const Prepared &prepared)
{
    if (!log_)
        return;
    // Taken when the request is served, so a large body read on a worker may get a higher id than
    // a request that arrived after it.
    const qint64 id = nextRequestId_++;
    log_->add({id, prepared.recorded});
    if (!prepared.redacted)
        return;
    // The original is kept whole or not at all; the oldest go first to keep within the budget.
    const ApiRequest &request = prepared.request;
    const qint64 bytes = request.body.size();
    if (bytes > kKeptOriginalBytes)
        return;
    // Keyed by the row's id, by which requests() puts the original in place of the redacted row.
    originals_[id] = {request.method,  request.path, request.query.toString(QUrl::FullyEncoded), request.headers,
                      request.body,    bytes};
    originalBytes_ += bytes;
    // With a budget of 10 and originals of 4 and 5 kept, a new one of 3 makes 12; dropping the 4
    // leaves 8. The new one fits the budget by itself, so the loop ends before reaching it.
    while (originalBytes_ > kKeptOriginalBytes && !originals_.empty()) {
        originalBytes_ -= originals_.begin()->second.body.size();
        originals_.erase(originals_.begin());
    }
}

QList<RecordedRequest> ApiServer::requests(const QString &path) const
{
    if (!log_)
        return {};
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
        // A row with hidden values gives way to its original while that is in memory; after a
        // restart, or once the original was let go, callers get the redacted row.
        if (const auto original = originals_.find(query.value(5).toLongLong()); original != originals_.end()) {
            list.append(original->second);
            continue;
        }
        RecordedRequest recorded{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                 {}, query.value(4).toByteArray(), query.value(6).toLongLong()};
        const Json headers = storedJson(query, 3);
        if (headers.is_array()) {
            for (const Json &pair : headers) {
                // Anything but a pair of strings is skipped, as get() would throw on it; an odd
                // row then loses a header and not the whole list.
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
    if (!log_)
        return;
    log_->clear();
    // Waits for the deletion, so that the log is empty when the call returns. The ids run on and
    // are not used again.
    log_->flush();
    originals_.clear();
    originalBytes_ = 0;
}

// A client can be gone in two ways: the connection object was deleted, or it is still there with a
// socket no longer connected.
bool ApiServer::Responder::live() const
{
    return connection && connection->socket()->state() == QAbstractSocket::ConnectedState;
}

void ApiServer::receive(ApiConnection &connection, qint64 id, ApiConnection::Incoming incoming)
{
    const Responder responder{&connection, id};
    // Whatever a request brings, the server answers it and goes on.
    try {
        ApiRequest request;
        const QUrl url = QUrl::fromEncoded(incoming.target);
        request.method = methodName(incoming.method);
        request.path = url.path();
        request.query = QUrlQuery(url);
        request.headers = std::move(incoming.headers);
        request.body = std::move(incoming.body);
        // Copied here because the worker that may read the request has no access to the socket.
        request.peer = connection.socket()->peerAddress();
        if (request.body.size() <= kInlineBodyBytes) {
            serve(prepare(std::move(request)), responder);
            return;
        }
        // Reading a large body (parsing it, taking its secrets out for the log) would keep every other client
        // waiting; it is read on a worker and the request served when it is done. Its answer still goes out
        // in its turn. Handed back, as continuing a future a pool thread finishes can run the continuation twice.
        runHandedBack([request = std::move(request)]() mutable -> std::optional<Prepared> {
            // Caught on the worker; the empty result carries the failure back to the event loop,
            // where the answer can be sent.
            try {
                return prepare(std::move(request));
            } catch (const std::exception &error) {
                qWarning("api server: a request could not be read: %s", error.what());
            } catch (...) {
                qWarning("api server: a request could not be read");
            }
            return std::nullopt;
        }).then(this, [this, responder](std::optional<Prepared> prepared) {
            // The client may have left while its body was read; the request is then neither served
            // nor logged.
            if (!responder.live())
                return;
            if (!prepared) {
                // Even a request that could not be read needs an answer, as the connection holds
                // back later answers until this one is given.
                send(responder, ApiReply::failure(500, QStringLiteral("SERVER_ERROR"),
                                                  QStringLiteral("the request could not be read"), 500), 0);
                return;
            }
            // receive() and its try have been left long before this runs, so the continuation
            // catches for itself.
            try {
                serve(std::move(*prepared), responder);
            } catch (...) {
                send(responder, ApiReply::failure(500, QStringLiteral("SERVER_ERROR"),
                                                  QStringLiteral("the request could not be answered"), 500), 0);
            }
        });
    } catch (const std::exception &error) {
        qWarning("api server: a request could not be answered: %s", error.what());
        send(responder, ApiReply::failure(500, QStringLiteral("SERVER_ERROR"), QString::fromUtf8(error.what()), 500), 0);
    } catch (...) {
        qWarning("api server: a request could not be answered");
        send(responder, ApiReply::failure(500, QStringLiteral("SERVER_ERROR"),
                                          QStringLiteral("the request could not be answered"), 500), 0);
    }
}

void ApiServer::serve(Prepared prepared, Responder responder)
{
    // Comes first, so that refused, scripted and unknown requests are in the log as well.
    record(prepared);
    ApiRequest &request = prepared.request;

    const auto script = scriptOf(request.path);
    // The connection is dropped without a byte of answer, which ends its other unanswered requests
    // too.
    if (script && script->refuse) {
        if (responder.connection)
            responder.connection->abort();
        return;
    }
    const int delayMs = script ? script->delayMs : 0;
    // The handler does not run, so a scripted error changes nothing in the store. A status of 0
    // means none was set, and the error then goes out with 200.
    if (script && script->err) {
        send(responder, ApiReply::failure(*script->err, script->code, script->msg, script->status ? script->status : 200),
             delayMs);
        return;
    }

    const Route *route = findRoute(request.method, request.path);
    ApiReply reply;
    // The order decides which failure a client sees: an unknown endpoint before an unreadable
    // body, and both before a missing sign-in.
    if (!route) {
        reply = ApiReply::failure(404, QStringLiteral("NOT_FOUND"), QStringLiteral("no such endpoint"), 404);
    } else if (!prepared.unreadable.isEmpty()) {
        reply = ApiReply::failure(400, QStringLiteral("BAD_REQUEST"), prepared.unreadable, 400);
    } else {
        // Looked up on public routes too, so that their handlers can know who asks; only
        // Access::user insists on a user. The header holds the bare token, without a scheme before
        // it.
        request.userId = userOfToken(QString::fromUtf8(request.header("Authorization")));
        reply = route->access == Access::user && request.userId.isEmpty()
                    ? ApiReply::failure(1, QStringLiteral("NO_LOGIN"), QStringLiteral("NO_LOGIN"), 401)
                    : answer(*route, request);
    }
    // The reply is not made yet, so the script's status and delay travel along and are applied
    // when the work is done.
    if (reply.work) {
        runLater(std::move(reply), responder, script ? script->status : 0, delayMs);
        return;
    }
    // A script without err lets the handler run and changes only the HTTP status; the body stays
    // the handler's.
    if (script && script->status)
        reply.status = script->status;
    send(responder, reply, delayMs);
}

void ApiServer::runLater(ApiReply reply, Responder responder, int status, int delayMs)
{
    if (reply.workBytes <= 0) {
        execute(std::move(reply), responder, status, delayMs, 0);
        return;
    }
    // Every waiting entry keeps its work, and what that captured, in memory, so past the bound a
    // request is refused at once and not queued.
    if (waitingWork_.size() >= size_t(waitingWorkMost_)) {
        send(responder,
             ApiReply::failure(1, QStringLiteral("SERVER_BUSY"),
                               QStringLiteral("The server is busy: %1 such requests are waiting already; try again in "
                                              "a moment.").arg(waitingWorkMost_),
                               503),
             0);
        return;
    }
    // Joins the end of the queue even when the budget has room; startWaitingWork() then starts it
    // at once if nothing is ahead of it.
    waitingWork_.push_back({std::move(reply), responder, status, delayMs});
    startWaitingWork();
}

void ApiServer::startWaitingWork()
{
    while (!waitingWork_.empty()) {
        // Work larger than the whole budget runs alone.
        const qint64 bytes = std::min(waitingWork_.front().reply.workBytes, workBudgetBytes_);
        // With a budget of 100, 60 in use and 50 next, the loop stops, and smaller work behind it
        // waits too, so large work is not passed over time and again. When nothing runs the first
        // one always starts, so the queue cannot stall.
        if (runningWork_ > 0 && workBytes_ + bytes > workBudgetBytes_)
            return;
        WaitingWork next = std::move(waitingWork_.front());
        waitingWork_.pop_front();
        // A client that went away meanwhile costs no work.
        if (!next.responder.live())
            continue;
        // Charges the capped amount and passes it to execute(), which gives back the same number.
        workBytes_ += bytes;
        ++runningWork_;
        execute(std::move(next.reply), next.responder, next.status, next.delayMs, bytes);
    }
}

void ApiServer::execute(ApiReply reply, Responder responder, int status, int delayMs, qint64 heldBytes)
{
    // Runs off the event loop, so `work` must carry what it needs. An exception becomes a 500
    // reply there, and the continuation always has something to send.
    runHandedBack([work = std::move(reply.work)] {
        try {
            return work();
        } catch (const std::exception &error) {
            return ApiReply::failure(1, QStringLiteral("SERVER_ERROR"), QString::fromUtf8(error.what()), 500);
        } catch (...) {
            return ApiReply::failure(1, QStringLiteral("SERVER_ERROR"), QStringLiteral("unknown exception"), 500);
        }
    })
        .then(this, [this, responder, status, delayMs, heldBytes](ApiReply done) {
            // The budget is given back whether or not the client is still there, as other work may
            // be waiting for it, and that work is started before this answer goes out.
            if (heldBytes > 0) {
                workBytes_ -= heldBytes;
                --runningWork_;
                startWaitingWork();
            }
            if (status)
                done.status = status;
            send(responder, done, delayMs);
        });
}

// Runs the handler on the event loop, where a slow one would hold up every client; such a handler
// returns ApiReply::later() instead.
ApiReply ApiServer::answer(const Route &route, const ApiRequest &request)
{
    // A handler that throws answers 500; the server goes on with the next request. A change that could
    // not be stored says why.
    QString why;
    try {
        return route.handler(*this, request);
    } catch (const StoreError &error) {
        // Keeps the code and status that came with the error, such as SERVER_BUSY with 503, where
        // other exceptions become SERVER_ERROR with 500.
        return ApiReply::failure(1, error.code, QString::fromUtf8(error.what()), error.status);
    } catch (const std::exception &error) {
        why = QString::fromUtf8(error.what());
    } catch (...) {
        why = QStringLiteral("unknown exception");
    }
    qWarning().noquote() << "api-server:" << request.method << request.path << "failed:" << why;
    return ApiReply::failure(500, QStringLiteral("SERVER_ERROR"), why, 500);
}

void ApiServer::send(const Responder &responder, const ApiReply &reply, int delayMs)
{
    // Built now, so that a delayed answer needs nothing from `reply`, a reference that may be gone
    // when the timer fires. A file's body is left empty and its path passed on.
    ApiConnection::Outgoing outgoing{reply.head(), reply.bodyFile.isEmpty() ? reply.body : QByteArray(),
                                     reply.bodyFile, reply.bodyFileBytes};
    // The connection writes answers in the order of the requests, so a delayed one holds back
    // those after it on the same connection, but no other client.
    if (delayMs <= 0) {
        if (responder.connection)
            responder.connection->answer(responder.id, std::move(outgoing));
        return;
    }
    // The client may give up meanwhile; its connection is gone then.
    QTimer::singleShot(delayMs, this, [responder, outgoing = std::move(outgoing)]() mutable {
        if (responder.connection)
            responder.connection->answer(responder.id, std::move(outgoing));
    });
}
