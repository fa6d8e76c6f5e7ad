/*
 * Drives the network client against local servers and checks what callers and the user get back: a
 * mapped value or nothing, and at most one error message per pause. The fixture's scripted server
 * supplies the answers, its hand-moved clock decides when the next message may appear, and its
 * lists of toasts and login dialogs record what was shown. Later tests cover which headers and
 * tokens leave for which host, and how the API host is chosen from the development variable, the
 * custom host, the race between two servers and the built-in global host. Settings, token and
 * clock are shared state, so the order of steps inside a test matters.
 */
#include "net_test_support.h"

#include "support/wait_until.h"

#include "app/net/net_host.h"
#include "app/net/net_interceptor.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

using namespace net_test;

const QString netErrorText = QStringLiteral("Network error, please check your network and try again");

TEST(NetClientErrors, ClassifiesErrorAnswersByStatusAndEnvelope)
{
    struct Case {
        int status;
        QByteArray body;
        NetException::Kind kind;
        int code;
        const char *msg;
        const char *errCode;
    };
    // An envelope in the body outranks the status only in the last row: err 1 with KICK_OUT and a
    // msg becomes code 1 of the general kind, although 401 alone would be unauthorised. The 503
    // row also carries an envelope, with err 2 and code X but no msg, and is still judged by its
    // status, with no errCode.
    const Case cases[] = {
        {400, "", NetException::Kind::badRequest, 400, "请求语法错误", nullptr},
        {401, "x", NetException::Kind::unauthorised, 401, "没有权限", nullptr},
        {403, "", NetException::Kind::unauthorised, 403, "服务器拒绝执行", nullptr},
        {404, "", NetException::Kind::unauthorised, 404, "无法连接服务器", nullptr},
        {405, "", NetException::Kind::unauthorised, 405, "请求方法被禁止", nullptr},
        {500, "", NetException::Kind::unauthorised, 500, "服务器内部错误", nullptr},
        {502, "", NetException::Kind::unauthorised, 502, "无效的请求", nullptr},
        {503, R"({"err":2,"code":"X"})", NetException::Kind::unauthorised, 503, "服务器异常", nullptr},
        {505, "", NetException::Kind::unauthorised, 505, "不支持HTTP协议请求", nullptr},
        {418, "", NetException::Kind::general, 418, "I'm a teapot", nullptr},
        {401, R"({"err":1,"code":"KICK_OUT","msg":"kicked"})", NetException::Kind::general, 1, "kicked", "KICK_OUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        // Only the 418 row passes a reason phrase, because a status without a text of its own is
        // expected to show the phrase of the server.
        const NetException e = NetException::fromTransport(
            {QNetworkReply::UnknownContentError, "", c.status, c.status == 418 ? "I'm a teapot" : "", c.body});
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.msg, QString::fromUtf8(c.msg));
        EXPECT_EQ(e.errCode, c.errCode ? std::optional<QString>(c.errCode) : std::nullopt);
    }
    // A cancelled request has no HTTP status, so the message has to come from the network error
    // instead.
    EXPECT_EQ(NetException::fromTransport({QNetworkReply::OperationCanceledError, "", 0, "", ""}).msg, "请求取消");
    EXPECT_EQ(NetException::from(std::make_exception_ptr(std::runtime_error("x"))).msg, "未知错误");
}

TEST_F(NetClientTest, ReadsTheEnvelope)
{
    answer("/t/text-zero", R"({"err":"0","data":{"n":3}})");
    answer("/t/no-err", R"({"data":{"n":3}})");
    answer("/t/err-five", R"({"err":5,"msg":"five","data":null})");
    answer("/t/list", R"([1,2])");
    // The mapper receives the content of "data", not the envelope around it.
    const NetClient::Mapper<int> n = [](const Json &data) { return data.at("n").get<int>(); };

    // An err written as the text "0" counts as success, like the number.
    EXPECT_EQ(await(netClient().get<int>("/t/text-zero", n)), 3);
    EXPECT_EQ(toasts, QStringList());
    // A missing err is not taken as zero: the data is there and would map, yet the call fails.
    EXPECT_EQ(await(netClient().get<int>("/t/no-err", n)), std::nullopt);
    EXPECT_EQ(toasts, QStringList{netErrorText});

    // The envelope itself comes back whatever its err, with no message.
    now += NetClient::errorPauseMs;
    const auto envelope = await(netClient().get<NetResponse>("/t/err-five"));
    ASSERT_TRUE(envelope);
    EXPECT_EQ(envelope->err, 5);
    EXPECT_EQ(envelope->msg, "five");
    EXPECT_EQ(toasts.size(), 1);
    // A bare array is no envelope and fails. Its message appears although the clock has not moved
    // since the previous call, because reading the envelope showed nothing and so started no new
    // pause.
    EXPECT_EQ(await(netClient().get<Json>("/t/list")), std::nullopt);
    EXPECT_EQ(toasts.size(), 2);
}

// A sheet of 100,000 rows is an answer of megabytes: read on a worker, it is parsed and mapped while the UI
// thread's timer goes on firing; a failure read there is still shown, and gives none.
TEST_F(NetClientTest, AnAnswerReadOnAWorkerLeavesTheUiThreadAnswering)
{
    constexpr int kRows = 100'000;
    QByteArray rows = "[";
    // Builds ["r0","c"],["r1","c"] and so on, with a comma before each row except the first.
    for (int i = 0; i < kRows; ++i)
        rows += (i ? ",[\"r" : "[\"r") + QByteArray::number(i) + "\",\"c\"]";
    answer("/t/sheet", R"({"err":0,"data":{"data":)" + rows + "]}}");
    answer("/t/refused", R"({"err":5,"msg":"five","data":null})");
    // Atomic because the UI thread counts up while the mapper reads it on the worker.
    std::atomic<int> ticks = 0;
    QTimer tick;
    // An interval of 0 fires on each turn of the event loop, so the ticks measure whether the UI
    // thread is still turning.
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start();
    NetClient::Options options;
    options.readOnWorker = true;
    // Plain variables are enough here: the mapper writes them on the worker, and the test reads
    // them only once the awaited call has finished.
    QThread *mappedOn = nullptr;
    int ticksWhileMapped = 0;
    const NetClient::Mapper<qsizetype> count = [&](const Json &data) {
        mappedOn = QThread::currentThread();
        // Held until the UI thread has turned twice, which it can only do when the reading is not on it.
        const int seen = ticks;
        // The limit keeps a regression from hanging the test. Were the mapper run on the UI
        // thread, no tick could arrive, the wait would end after 10 seconds and the count of ticks
        // would be 0 instead of at least 2.
        const QDeadlineTimer deadline(10000);
        while (ticks < seen + 2 && !deadline.hasExpired())
            QThread::msleep(1);
        ticksWhileMapped = ticks - seen;
        return qsizetype(data.at("data").size());
    };

    EXPECT_EQ(await(netClient().get<qsizetype>("/t/sheet", count, options)), kRows);
    EXPECT_NE(mappedOn, QThread::currentThread());
    EXPECT_GE(ticksWhileMapped, 2);
    EXPECT_EQ(await(netClient().get<qsizetype>("/t/refused", count, options)), std::nullopt);
    // The message shown is the general one, not the "five" carried by the envelope.
    EXPECT_EQ(toasts, QStringList{netErrorText});
}

TEST_F(NetClientTest, AnswersTooDeepOrBeyondRangeAreFailuresNotCrashes)
{
    // 100,000 nested arrays are valid JSON, but code that descends one call per level could
    // exhaust the stack, above all the smaller one of a worker thread. The client has to turn such
    // an answer down before that.
    answer("/t/deep", R"({"err":0,"data":)" + QByteArray(100000, '[') + QByteArray(100000, ']') + "}");
    // 1e999 is beyond the range of a double, which ends near 1.8e308, so the parser cannot
    // represent it.
    answer("/t/huge", R"({"err":0,"data":{"rnk":1e999}})");
    EXPECT_EQ(await(netClient().get<Json>("/t/deep")), std::nullopt);
    // Moves past the pause so that the second failure shows its own message and both can be
    // counted.
    now += NetClient::errorPauseMs;
    EXPECT_EQ(await(netClient().get<Json>("/t/huge")), std::nullopt);
    EXPECT_EQ(toasts, (QStringList{netErrorText, netErrorText}));
}

TEST_F(NetClientTest, ShowsOneErrorEveryThreeSeconds)
{
    server.script("/api/v1/i18n/gather", {500, {}, {}, {}, 0, false});
    const auto fail = [&](bool show) {
        NetClient::Options options;
        options.showErrorToast = show;
        await(netClient().get<Json>("/api/v1/i18n/gather", {}, options));
    };
    // A silent failure must not start the pause either, which the next call proves by showing its
    // message at the same clock time.
    fail(false);
    EXPECT_TRUE(toasts.isEmpty());
    fail(true);
    // At 2999 ms after the first message the second is held back; 1 ms later one is shown. The
    // pause therefore runs from the last message shown, and a suppressed failure does not extend
    // it.
    now += 2999;
    fail(true);
    EXPECT_EQ(toasts, QStringList{netErrorText});
    now += 1;
    fail(true);
    EXPECT_EQ(toasts.size(), 2);
}

TEST_F(NetClientTest, EndsTheSessionOnKickOutOnlyInAnErrorAnswer)
{
    int userChanges = 0;
    const EventSubscription subscription = eventBus().on<UserChangeEvent>([&](const UserChangeEvent &) { ++userChanges; });
    const QString path = QStringLiteral("/api/v1/locale/list");

    // The same envelope is sent twice, first under status 200 and then under 401. Under 200 it is
    // an ordinary failure: the message is shown and the token stays.
    server.script(path, {200, 1, "KICK_OUT", "kicked", 0, false});
    netClient().storeToken("tok");
    await(netClient().get<Json>(path));
    EXPECT_EQ(CacheUtil::getToken(), "tok");
    EXPECT_EQ(toasts, QStringList{"kicked"});

    server.script(path, {401, 1, "KICK_OUT", "kicked", 0, false});
    now += NetClient::errorPauseMs;
    await(netClient().get<Json>(path));
    // Lets events that are still queued run before the user change and the login dialog are
    // counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(CacheUtil::getToken(), "");
    EXPECT_EQ(userChanges, 1);
    EXPECT_EQ(loginDialogs, 1);
    // The pause was over, so a second message could have appeared; the login dialog takes its
    // place.
    EXPECT_EQ(toasts.size(), 1);

    now += NetClient::errorPauseMs;
    // The session has already ended by now, so the same answer gives a plain message and neither a
    // second user change nor a second dialog.
    await(netClient().get<Json>(path));
    EXPECT_EQ(toasts.value(1), "kicked");
    EXPECT_EQ(loginDialogs, 1);
}

TEST_F(NetClientTest, AbandonsARequestAfterItsTimeout)
{
    // The server holds its answer for 400 ms, well past the 50 ms the request allows, so the
    // timeout always comes first.
    server.script("/api/v1/locale/list", {0, {}, {}, {}, 400, false});
    NetClient::Options options;
    options.timeoutMs = 50;
    EXPECT_EQ(await(netClient().get<Json>("/api/v1/locale/list", {}, options)), std::nullopt);
    EXPECT_EQ(toasts, QStringList{netErrorText});
}

// Answers every request with a long body sent one byte at a time, never silent long enough for the
// silence limit.
class TricklingServer : public QTcpServer {
public:
    TricklingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // The server owns the socket and the socket owns its timer, so both go when the
                // server is destroyed at the end of the test.
                socket->setParent(this);
                auto *drip = new QTimer(socket);
                connect(socket, &QTcpSocket::readyRead, socket, [socket, drip] {
                    socket->readAll();
                    // A request may arrive in several pieces, each raising readyRead. The headers
                    // must go out once only, and a running timer shows that they already have.
                    if (drip->isActive())
                        return;
                    // The announced length is far more than will be sent, so the client has to
                    // keep waiting for the rest of the body.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n{");
                    // At 20 ms a byte the remaining 99,999 bytes would need about 2,000 seconds.
                    drip->start(20);
                });
                connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
            }
        });
        // No port is given, so the system picks a free one, and origin() can name it only after
        // this call.
        listen(QHostAddress::LocalHost);
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(serverPort()); }
};

TEST_F(NetClientTest, ARequestEndsAtItsWholeTransferDeadlineEvenWhenNeverSilent)
{
    TricklingServer trickling;
    // The first limit is for ordinary requests and the second for bulk transfers, in the order of
    // the constants put back at the end of the test.
    netClient().setDeadlines(300, 400);
    struct Case {
        const char *name;
        std::function<QFuture<bool>()> start;
    };
    // Both calls are reduced to a bool that tells whether something came back, so that futures of
    // different types fit one table.
    const Case cases[] = {
        {"API request",
         [&] {
             return netClient().get<Json>(trickling.origin() + "/api/v1/catalogues").then([](const std::optional<Json> &got) {
                 return got.has_value();
             });
         }},
        {"download",
         [&] {
             return netClient()
                 .downloadSimple(trickling.origin() + "/f", dir.filePath("f.bin"))
                 .then([](const std::optional<QByteArray> &got) { return got.has_value(); });
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QFuture<bool> got = c.start();
        // The body would take half an hour at that pace.
        EXPECT_TRUE(waitUntil([&] { return got.isFinished(); }, 30000));
        // Asking an unfinished future for its result would block, so a missed deadline is reported
        // above and the test moves on.
        if (got.isFinished()) {
            EXPECT_FALSE(got.result());
        }
    }
    // Bytes had already arrived when the download was cut off, and they must not remain as a
    // partial file.
    EXPECT_FALSE(QFile::exists(dir.filePath("f.bin")));
    netClient().setDeadlines(NetClient::transferDeadlineMs, NetClient::bulkDeadlineMs);
}

TEST_F(NetClientTest, DownloadLeavesNoFileWhenItFails)
{
    const QString file = dir.filePath("download.bin");
    EXPECT_EQ(await(netClient().downloadSimple(server.origin() + "/oss/tagwell/none", file)), std::nullopt);
    EXPECT_FALSE(QFile::exists(file));
    answer("/t/file", "payload");
    // Uses the same path as the failed download, which must not have left anything that stands in
    // the way of a new one.
    EXPECT_EQ(await(netClient().downloadSimple(server.origin() + "/t/file", file)), QByteArray("payload"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "payload");
    // This covers the failed download as well: it reports through its empty result alone and shows
    // no message.
    EXPECT_TRUE(toasts.isEmpty());
}

// Qt takes the message handler as a plain function pointer, which cannot capture, so the lines are
// collected in a variable outside the test.
QStringList logLines;
void keepLog(QtMsgType, const QMessageLogContext &, const QString &text)
{
    logLines << text;
}

TEST_F(NetClientTest, LogKeepsSecretsOut)
{
    netClient().storeToken("secret-token");
    // Cleared after the token is stored, so the lines examined are those of the request.
    logLines.clear();
    const auto previous = qInstallMessageHandler(keepLog);
    // The four secrets travel by different ways: the token in a header, the password and one code
    // in the body, and the other code in the query. Each way needs its own masking.
    await(netClient().post<Json>("/api/v1/oss/presigned",
                                 Json{{"filename", "a"}, {"password", "pa55word"}, {"code", "246810"}},
                                 {}, {QUrlQuery("code=135790"), true, std::nullopt, false, nullptr}));
    // The handler is process-wide and is put back before the checks, since a failed ASSERT leaves
    // the test at once.
    qInstallMessageHandler(previous);
    // Without this, a log that stayed empty would pass the loop below without testing anything.
    ASSERT_FALSE(logLines.isEmpty());
    for (const QString &line : logLines)
        for (const char *secret : {"secret-token", "pa55word", "246810", "135790"})
            EXPECT_FALSE(line.contains(QLatin1String(secret))) << line.toStdString();
}

class RequestHeadersTest : public NetClientTest {};

TEST_F(RequestHeadersTest, CarryLocaleDeviceAndTokenOnlyToItsOrigin)
{
    // Vietnamese has no network locale of its own, which is why en_US is expected in x-locale
    // further down.
    EXPECT_TRUE(AppSettings::language.set("vi_VN"));
    LocaleUtil::updateLocal();
    const QString device = AppUtil::phoneInfo("pc", "Debian", "Window ");
    EXPECT_TRUE(AppSettings::netDevice.set(device));
    TestApiServer other;
    ASSERT_TRUE(other.start());

    await(netClient().get<Json>("/api/v1/locale/list"));
    netClient().storeToken("tok-1");
    await(netClient().get<Json>("/api/v1/locale/list"));
    await(netClient().get<Json>(other.origin() + "/api/v1/locale/list"));
    // The language is reset before the first ASSERT, which could otherwise end the test early and
    // leave it changed.
    EXPECT_TRUE(AppSettings::language.set(""));
    LocaleUtil::updateLocal();

    const auto sent = server.requests();
    // Three requests were made, but the last went to the other server, so this one has seen two:
    // one before the token was stored and one after.
    ASSERT_EQ(sent.size(), 2);
    QList<QByteArray> names;
    for (const auto &[name, value] : sent[0].headers)
        if (name.startsWith("x-"))
            names << name;
    // Lists are compared in order, so the sequence of the headers is checked along with their
    // names, and an extra x- header fails too.
    EXPECT_EQ(names, (QList<QByteArray>{"x-app", "x-locale", "x-locale-fallback", "x-time", "x-platform",
                                        "x-app-version", "x-device-info"}));
    EXPECT_EQ(sent[0].header("x-locale"), "en_US");
    EXPECT_EQ(sent[0].header("x-platform"), "DESKTOP");
    // Strict decoding gives an empty result for malformed Base64 instead of skipping the bad
    // characters. The blank at the end of "Window " is part of the value and must survive.
    EXPECT_EQ(QByteArray::fromBase64(sent[0].header("x-device-info"), QByteArray::AbortOnBase64DecodingErrors),
              R"({"name":"pc","os":"Debian","platform":"Window "})");
    EXPECT_FALSE(sent[0].hasHeader("Authorization"));
    EXPECT_EQ(sent[1].header("Authorization"), "tok-1");
    ASSERT_EQ(other.requests().size(), 1);
    EXPECT_FALSE(other.requests()[0].hasHeader("Authorization"));
    EXPECT_EQ(AppUtil::phoneInfo("", "", "Window "), R"({"platform":"Window "})");

    // A token issued by another origin stays home.
    EXPECT_TRUE(AppSettings::tokenOrigin.set(other.origin()));
    await(netClient().get<Json>("/api/v1/locale/list"));
    EXPECT_FALSE(server.requests().constLast().hasHeader("Authorization"));
}

TEST_F(RequestHeadersTest, ATokenFollowsTheSessionBetweenTheProductHostsButNeverToAnotherHost)
{
    const QString global = NetHost::globalHost();
    const QString regional = NetHost::regionalHost();
    const QString custom = QStringLiteral("https://labels.custom.example");
    struct Case {
        QString issuedBy;
        QString base;
        bool sent;
    };
    // The global and regional hosts form one group within which the token may move. Any other host
    // matches only itself, and a token with no known issuer is not sent.
    const Case cases[] = {
        {global, regional, true},  // the race or the picker moved to the other product host
        {regional, global, true},
        {global, global, true},
        {global, custom, false},   // a custom host never gets the product's token
        {custom, global, false},   // nor the product a token a custom host issued
        {custom, custom, true},
        {QString(), global, false},
    };
    netClient().storeToken("tok-h");
    for (const Case &c : cases) {
        SCOPED_TRACE((c.issuedBy + " -> " + c.base).toStdString());
        // Overwrites the issuer that storeToken recorded, so each row can pretend that the token
        // came from a different host.
        EXPECT_TRUE(AppSettings::tokenOrigin.set(c.issuedBy));
        QNetworkRequest request(QUrl(c.base + "/api/v1/user/inspect"));
        // The interceptor is called on a request that is never sent, so real product hosts can be
        // named without any traffic.
        NetInterceptor::onRequest(request, c.base);
        EXPECT_EQ(request.hasRawHeader("Authorization"), c.sent);
        // A request to a host other than the API base never carries it.
        QNetworkRequest elsewhere(QUrl(c.issuedBy + "/upload"));
        NetInterceptor::onRequest(elsewhere, c.base);
        // When issuer and base are the same, this address is on the API base itself, where the
        // token is allowed, so the row has nothing to check here.
        if (c.issuedBy != c.base) {
            EXPECT_FALSE(elsewhere.hasRawHeader("Authorization"));
        }
    }
    netClient().storeToken(QString());
}

TEST_F(RequestHeadersTest, ATokenMovedFromThePlainStoreIsBoundToTheHostInForceAndSent)
{
    netClient().storeToken(QString());
    // Starts with a fresh credential store, so the token found later can only have come from the
    // plain cache entry written next.
    Credentials::install(std::make_unique<MemoryCredentialStore>());
    EXPECT_TRUE(CacheHelper::setString(QLatin1String("KEY_TOKEN"), QStringLiteral("old-token")));
    // Moves the token over and, as the plain store recorded no issuer, binds it to the host in
    // force at this moment. Without that origin the token would not be sent at all.
    netClient().configNet();
    EXPECT_EQ(AppSettings::tokenOrigin.get(), server.origin());
    EXPECT_FALSE(CacheHelper::getString(QLatin1String("KEY_TOKEN")).has_value()) << "moved out of the plain store";
    await(netClient().get<Json>("/api/v1/locale/list"));
    EXPECT_EQ(server.requests().constLast().header("Authorization"), "old-token");
    netClient().storeToken(QString());
}

TEST(ApiHostsRule, OnlyHttpsOrLoopbackHttpCounts)
{
    const std::pair<const char *, const char *> cases[] = {
        {"https://api.example.com", "https://api.example.com"},
        {"https://api.example.com/", "https://api.example.com"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080"},
        {"http://[::1]:81", "http://[::1]:81"},
        {"http://LOCALHOST", "http://localhost"},
        {"http://api.example.com", nullptr},
        {"http://127.0.0.2", nullptr},
        {"api.example.com", nullptr},
        {"xhttp", nullptr},
        {"https://", nullptr},
        {"https://api.example.com/v1", nullptr},
        {"https://user@api.example.com", nullptr},
        {"ftp://localhost", nullptr},
    };
    for (const auto &[text, origin] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(NetHost::acceptedHost(text), origin ? std::optional<QString>(origin) : std::nullopt);
    }
}

class ApiHostsRace : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        // The variable overrules the stored hosts and the race, so it has to be gone before these
        // tests can see either.
        qunsetenv(NetHost::developmentVariable);
        ASSERT_TRUE(regional.start());
    }
    // The order matters: the first entry plays the global host and the second the regional one.
    QStringList both() const { return {server.origin(), regional.origin()}; }

    TestApiServer regional;
};

TEST_F(ApiHostsRace, EqualTimesGiveTheGlobalHost)
{
    // The fixture's clock moves only when a test moves it, so both answers measure the same time
    // and the tie goes to the first entry.
    waitFor(NetHost::check(both()));
    EXPECT_EQ(AppSettings::host.get(), server.origin());
    EXPECT_EQ(netClient().baseUrl(), server.origin());
    // The probe goes out without the application's own headers.
    EXPECT_FALSE(server.requests()[0].hasHeader("x-app"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ApiHostsRace, AnEmptyListLosesToASlowerAnswer)
{
    // The first server answers at once but with no locales, which does not count as a usable
    // answer; the second is right but 30 ms late.
    server.setDocument("locales", Json::array());
    regional.script(NetHost::probePath, {0, {}, {}, {}, 30, false});
    // The real clock replaces the fixed one here, so the delay shows in the measured times.
    netClient().setClock([] { return QDateTime::currentMSecsSinceEpoch(); });
    waitFor(NetHost::check(both()));
    EXPECT_EQ(AppSettings::host.get(), regional.origin());
}

TEST_F(ApiHostsRace, NoAnswerWithinTheLimitStoresNothing)
{
    EXPECT_TRUE(AppSettings::language.set("en_US"));
    LocaleUtil::updateLocal();
    for (ApiServer *host : {&server, &regional})
        host->script(NetHost::probePath, {0, {}, {}, {}, 300, false});
    // Both servers hold their answers for 300 ms and the race gives up after 100 ms, so neither
    // can win.
    waitFor(NetHost::check(both(), 100));
    EXPECT_EQ(AppSettings::host.get(), "");
    netClient().configNet();
    // With nothing stored the client falls back to the built-in global host, not to the first
    // entry of the race.
    EXPECT_EQ(netClient().baseUrl(), NetHost::globalHost());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ApiHostsRace, ACustomHostSkipsTheRaceAndPlainHttpIsRefused)
{
    EXPECT_TRUE(AppSettings::hostCustom.set("https://custom.example.com"));
    waitFor(NetHost::check(both()));
    EXPECT_TRUE(server.requests().isEmpty());
    netClient().configNet();
    EXPECT_EQ(netClient().baseUrl(), "https://custom.example.com");

    EXPECT_TRUE(AppSettings::hostCustom.set("http://custom.example.com"));
    // Both stored hosts now break the rule on plain http, so each is passed over in turn and the
    // built-in global host remains.
    EXPECT_TRUE(AppSettings::host.set("http://raced.example.com"));
    netClient().configNet();
    EXPECT_EQ(netClient().baseUrl(), NetHost::globalHost());
    EXPECT_TRUE(AppSettings::hostCustom.set(""));
}

TEST_F(ApiHostsRace, ARefusedDevelopmentHostSendsNothingAnywhere)
{
    // 127.0.0.2 is loopback, yet only 127.0.0.1, ::1 and localhost may speak plain http.
    TestApiServer refused;
    ASSERT_TRUE(refused.start(0, QHostAddress(QStringLiteral("127.0.0.2"))));
    // Two acceptable hosts are stored on purpose: if the client fell back to either after refusing
    // the variable, a request would show up in that server's list.
    EXPECT_TRUE(AppSettings::hostCustom.set(server.origin()));
    EXPECT_TRUE(AppSettings::host.set(regional.origin()));
    for (const QString &value : {refused.origin(), QStringLiteral("ftp://localhost"), QStringLiteral("api.example")}) {
        SCOPED_TRACE(value.toStdString());
        qputenv(NetHost::developmentVariable, value.toUtf8());
        EXPECT_TRUE(NetHost::developmentHostRefusal().value_or(QString()).contains(value));
        netClient().configNet();
        // A refused value leaves the client without any base address. Falling back to a stored or
        // built-in host would send development traffic to a server nobody chose.
        EXPECT_EQ(netClient().baseUrl(), QString());
        EXPECT_EQ(await(netClient().get<Json>(NetHost::probePath)), std::nullopt);
        waitFor(NetHost::check(both()));
    }
    // Checked after all three values, so a single request from any of the calls above, be it the
    // direct one or the race, fails the test.
    for (const ApiServer *host : std::initializer_list<const ApiServer *>{&refused, &server, &regional}) {
        EXPECT_TRUE(host->requests().isEmpty()) << host->origin().toStdString();
    }
    qputenv(NetHost::developmentVariable, "");
    EXPECT_EQ(NetHost::developmentHostRefusal(), std::nullopt);
    EXPECT_TRUE(AppSettings::hostCustom.set(""));
    EXPECT_TRUE(AppSettings::host.set(""));
}

} // namespace
