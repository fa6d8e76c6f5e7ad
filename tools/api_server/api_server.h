// A local server speaking the product's HTTP API on loopback, for tests and development: answers the
// {err, msg, code, data} envelope, records every request in DIR/api.db with its secrets redacted, and can be
// scripted per path to fail, delay or refuse. DIR is the owner's alone (0700, files 0600).
#pragma once

#include "api_server/api_connection.h"
#include "api_server/request_scanner.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

class QSqlQuery;

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

class GuardedTcpServer;
class RequestLog;

struct ApiRequest {
    using Json = nlohmann::ordered_json;

    QString method;
    QString path;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The client's address.
    QHostAddress peer;
    // The signed-in user of the request's token; empty when it carried none the server knows.
    QString userId;
    // The body as read once by the server (discarded when it is not JSON); json() reads it otherwise.
    std::shared_ptr<const Json> parsed;

    // The first header of that name, compared without letter case.
    QByteArray header(const QByteArray &name) const;
    // The body as JSON; null when it is not readable JSON.
    Json json() const;
};

struct ApiReply {
    using Json = nlohmann::ordered_json;

    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;

    // Success: {"err": 0, "msg": "", "data": data}.
    static ApiReply ok(const Json &data = nullptr);
    static ApiReply failure(qint64 err, const QString &code, const QString &msg, int status = 200);
    static ApiReply bytes(int status, const QByteArray &body, const QByteArray &contentType);
    // The first `size` bytes of a file as the body, sent from the file a piece at a time as the client takes them.
    static ApiReply file(const QString &path, qint64 size, const QByteArray &contentType);
    // An answer made by `work` on a worker thread, for an endpoint whose work (reading an uploaded sheet)
    // would keep every other client waiting. The work must not touch the server: its database belongs to
    // the server's thread.
    static ApiReply later(std::function<ApiReply()> work, qint64 workBytes = 0);

    // Set by later(): the work that makes the answer, and the memory it may take (0: little). Work that
    // declares its memory waits its turn within the server's budget for such work.
    std::function<ApiReply()> work;
    qint64 workBytes = 0;
    // Set by file(): the file the body is read from.
    QString bodyFile;
    qint64 bodyFileBytes = 0;
    // The whole HTTP/1.1 answer; `closing` tells the client the connection ends after it. head() is the
    // answer without its body.
    QByteArray message(bool closing = false) const;
    QByteArray head(bool closing = false) const;
    // One page of `items` by the request's "pn" (from 1) and "ps", as {page, page_size, total_row, total_page,
    // list}; `shown`, when given, makes each listed entry from its stored one. Page numbers and sizes beyond
    // any list are clamped, so a hostile "pn" gives an empty page, never another page's items.
    static ApiReply page(const ApiRequest &request, const std::vector<Json> &items,
                         const std::function<Json(Json)> &shown = {});
};

// How the server treats every request of one path until the script is cleared. A request is refused
// (its connection closed without an answer), else answered after `delayMs` with `status` (0: the
// endpoint's own) and, when `err` is set, the envelope {err, code, msg} instead of the endpoint's body.
struct ApiScript {
    int status = 0;
    std::optional<qint64> err;
    QString code;
    QString msg;
    int delayMs = 0;
    bool refuse = false;
};

// A change the server could not store: the request is answered with this error instead of success.
class StoreError : public std::runtime_error {
public:
    StoreError(const QString &code, const QString &why, int status = 500)
        : std::runtime_error(why.toStdString()), code(code), status(status)
    {
    }
    QString code;
    int status;
};

// One request as the server received it.
struct RecordedRequest {
    QString method;
    QString path;
    QString query;
    QList<QPair<QByteArray, QByteArray>> headers;
    // The log keeps the first kLoggedBodyBytes of a body; `bodySize` is what came.
    QByteArray body;
    qint64 bodySize = 0;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
};

class ApiServer : public QObject {
public:
    using Json = nlohmann::ordered_json;
    enum class Access { anyone, user };
    using Handler = std::function<ApiReply(ApiServer &server, const ApiRequest &request)>;

    // State lives in `dataDir` (created when missing): api.db and the stored objects. Every area's
    // endpoints are registered. A folder that is not this user's own, or that others may write in, is not
    // used (refused() says why).
    explicit ApiServer(const QString &dataDir, QObject *parent = nullptr);
    ~ApiServer() override;
    // Why the data folder was not used; empty when it is.
    QString refused() const { return refused_; }

    // Listens on loopback; port 0 takes a free one. False when the port cannot be bound or the folder was
    // refused.
    bool start(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    // What one request may send (431 past the head's limit, 413 past the body's), how long it may take (408)
    // and what every connection together may hold; for connections made after the call.
    void setLimits(const RequestLimits &limits) { limits_ = limits; }
    const RequestLimits &limits() const { return limits_; }
    quint16 port() const;
    // "http://127.0.0.1:port", no trailing slash.
    QString origin() const;
    QString dataDir() const { return dataDir_; }

    // A path ending in "/*" matches every path below it. A later route for the same method and path
    // replaces the earlier one. Access::user answers 401 NO_LOGIN without a known token.
    void route(const QString &method, const QString &path, Handler handler, Access access = Access::anyone);
    // Every route's method and path, in the order they were added.
    QList<QPair<QString, QString>> routes() const;

    void script(const QString &path, const ApiScript &script);
    void clearScript(const QString &path);

    // Users and their tokens, kept in api.db (tokens only as digests); a record is the user's JSON as
    // sign-in answers give it.
    // Every change throws StoreError when it could not be stored.
    void addUser(const QString &userId, const Json &record = Json::object());
    std::optional<Json> user(const QString &userId) const;
    // A token lives kTokenLifetimeMs (setTokenLifetime) from its issue.
    QString issueToken(const QString &userId);
    void revokeToken(const QString &token);
    // Ends every session of the user but the one of `keep` (none when empty).
    void revokeTokensOf(const QString &userId, const QString &keep = QString());
    // Removes the user's record, sessions and the named documents together; throws StoreError unless all
    // of them are gone.
    void removeUser(const QString &userId, const QStringList &documents);
    // The user a token belongs to; empty when none, or when it expired.
    QString userOfToken(const QString &token) const;
    static constexpr qint64 kTokenLifetimeMs = 30LL * 24 * 3600 * 1000;
    void setTokenLifetime(qint64 ms) { tokenLifetimeMs_ = ms; }

    // Milliseconds on the clock that codes, tokens and wrong attempts are timed by (for tests).
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    qint64 now() const { return clock_(); }

    // Wrong codes and passwords: after kWrongAttempts of one kind for one account (in any spelling of its
    // letters, from any address), or kWrongAttemptsPerAddress from one client address other than this
    // machine's own, within kAttemptWindowMs, every check of that kind waits until the oldest of them leaves
    // the window. Passwords and codes are counted apart, so wrong passwords never keep the account's owner
    // from signing in with a code sent to the account.
    enum class Attempt { password, code };
    static constexpr int kWrongAttempts = 5;
    static constexpr int kWrongAttemptsPerAddress = 20;
    static constexpr qint64 kAttemptWindowMs = 60'000;
    // The milliseconds left to wait before `account` may be checked from `peer`; none when it may now.
    std::optional<qint64> attemptPause(const QString &account, const QHostAddress &peer,
                                       Attempt kind = Attempt::password) const;
    void noteWrongAttempt(const QString &account, const QHostAddress &peer, Attempt kind = Attempt::password);
    // What memory the sign-in state may take: at most `secrets` codes and tickets kept, and wrong attempts of
    // at most `attemptKeys` accounts and addresses; past them the oldest go first.
    static constexpr int kMostSecrets = 10'000;
    static constexpr int kMostAttemptKeys = 10'000;
    void setStateLimits(int secrets, int attemptKeys)
    {
        mostSecrets_ = secrets;
        mostAttemptKeys_ = attemptKeys;
    }
    int secretCount() const { return int(secrets_.size()); }
    int attemptKeyCount() const { return int(wrongAttempts_.size()); }
    // A code every account and purpose accept besides the codes sent, for a developer without mail or phone;
    // none unless set.
    void setDevelopmentCode(const QString &code) { developmentCode_ = code; }
    QString developmentCode() const { return developmentCode_; }

    // Named JSON documents endpoints answer from (for example a catalogue), kept in api.db. A document is
    // held to what one request may send (limits().bodyBytes), so reading it back never costs more than
    // reading a request.
    void setDocument(const QString &name, const Json &value);
    std::optional<Json> document(const QString &name) const;
    // What an endpoint answers with: the document of that name, else the JSON file DIR/<name>.json (sample
    // data a developer puts in the folder), else the endpoint's own sample.
    Json sample(const QString &name, const Json &builtIn) const;

    // Short-lived secrets (the verification codes sent), kept in memory only and never in api.db, each for
    // `lifetimeMs`.
    static constexpr qint64 kCodeLifetimeMs = 10 * 60'000;
    void keepSecret(const QString &name, const QString &value, qint64 lifetimeMs = kCodeLifetimeMs);
    std::optional<QString> secret(const QString &name) const;
    void forgetSecret(const QString &name);

    // Work that takes much memory (reading a sheet) runs within a budget of bytes, one at least, the rest
    // waiting in turn; past `waiting` of them waiting, a request for more is refused as busy.
    static constexpr qint64 kWorkBudgetBytes = 768LL * 1024 * 1024;
    static constexpr int kWaitingWork = 8;
    void setWorkBudget(qint64 bytes, int waiting)
    {
        workBudgetBytes_ = bytes;
        waitingWorkMost_ = waiting;
    }

    // Recorded requests in arrival order, all or those of one path. api.db holds them with the
    // Authorization header, passwords, codes and tokens redacted, each body up to kLoggedBodyBytes; while the
    // server runs, this gives the redacted ones as they came, as long as they fit kKeptOriginalBytes.
    static constexpr qsizetype kLoggedBodyBytes = 64 * 1024;
    static constexpr qint64 kKeptOriginalBytes = 32LL * 1024 * 1024;
    QList<RecordedRequest> requests(const QString &path = QString()) const;
    void clearRequests();
    // api.db keeps the newest requests whose bodies and heads come to about this many bytes; older ones go.
    static constexpr qint64 kLogBytes = 64LL * 1024 * 1024;
    void setLogLimit(qint64 bytes);

private:
    // Where an answer goes: the connection and the request's place among its requests.
    struct Responder {
        QPointer<ApiConnection> connection;
        qint64 id = 0;
        bool live() const;
    };
    void receive(ApiConnection &connection, qint64 id, ApiConnection::Incoming incoming);
    struct Route {
        QString method;
        QString path;
        Handler handler;
        Access access;
    };

    // A request with its body read: parsed, and redacted as the log keeps it. Touches nothing of the
    // server, so it runs on a worker for a large body.
    struct Prepared {
        ApiRequest request;
        RecordedRequest recorded;
        bool redacted = false;
        QString jsonError;
        // Why a body that says it is JSON cannot be read as such (nesting, numbers, syntax); empty when it can.
        QString unreadable;
    };
    static Prepared prepare(ApiRequest request);
    void serve(Prepared prepared, Responder responder);

    const Route *findRoute(const QString &method, const QString &path) const;
    ApiReply answer(const Route &route, const ApiRequest &request);
    std::optional<ApiScript> scriptOf(const QString &path) const;
    void record(const Prepared &prepared);
    void send(const Responder &responder, const ApiReply &reply, int delayMs);
    // Runs the work of a later() answer, or queues it within the memory budget; answers it when done.
    void runLater(ApiReply reply, Responder responder, int status, int delayMs);
    void startWaitingWork();
    // Runs the work on a worker; `heldBytes` of the budget are given back when it is done.
    void execute(ApiReply reply, Responder responder, int status, int delayMs, qint64 heldBytes);
    // Opens api.db in a folder judged safe; false (with refused_ set) when it is not.
    bool openFolder();
    void forgetOldestSecret();
    // Throws StoreError for a failed change.
    void change(QSqlQuery &query, const QString &what);

    QString dataDir_;
    QString refused_;
    QString connectionName_;
    GuardedTcpServer *tcp_ = nullptr;
    std::shared_ptr<BodyBudget> bodyBudget_ = std::make_shared<BodyBudget>();
    int mostSecrets_ = kMostSecrets;
    int mostAttemptKeys_ = kMostAttemptKeys;
    quint16 port_ = 0;
    QHostAddress address_;
    QList<Route> routes_;
    RequestLimits limits_;
    struct Secret {
        QString value;
        qint64 expires = 0;
    };
    QHash<QString, Secret> secrets_;
    // Times of recent wrong attempts by "account:" and "address:" keys.
    QHash<QString, std::deque<qint64>> wrongAttempts_;
    QString developmentCode_;
    qint64 tokenLifetimeMs_ = kTokenLifetimeMs;
    std::function<qint64()> clock_;
    // The requests whose record was redacted, as they came, by row id; within kKeptOriginalBytes, the oldest
    // go first.
    std::map<qint64, RecordedRequest> originals_;
    qint64 originalBytes_ = 0;
    // Writes the request log on its own thread.
    std::unique_ptr<RequestLog> log_;
    qint64 nextRequestId_ = 1;
    // Work waiting for memory, and the memory the running work holds.
    struct WaitingWork {
        ApiReply reply;
        Responder responder;
        int status = 0;
        int delayMs = 0;
    };
    std::deque<WaitingWork> waitingWork_;
    qint64 workBytes_ = 0;
    int runningWork_ = 0;
    qint64 workBudgetBytes_ = kWorkBudgetBytes;
    int waitingWorkMost_ = kWaitingWork;
};
