/*
 * Sends HTTP requests through two network managers, one for API calls and one for plain addresses,
 * and turns each outcome into an optional value. A typed request becomes a `Call`; `run` sends it,
 * sorts out transport failures, has `readAnswer` unpack the envelope and mapper, and ends in
 * `deliverAnswer`, which shows a failure and completes the promise. Downloads and form uploads
 * skip that path and settle their own promises. The error pause is shared by all requests, so
 * messages from unrelated calls can suppress one another.
 */
#include "app/net/net_client.h"

#include "app/net/net_host.h"
#include "app/net/net_interceptor.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_util.h"
#include "app/utils/setting_write.h"
#include "app/utils/user_util.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QDateTime>
#include <QDebug>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace {

int statusOf(QNetworkReply *reply)
{
    // Without an HTTP answer the attribute is invalid and `toInt()` gives 0, which callers read as
    // "no status came".
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// The request log names the address without its query and never a header or body, so tokens,
// passwords and verification codes stay out of it.
void logAnswer(const QByteArray &method, QNetworkReply *reply)
{
    qDebug().noquote() << "net:" << method << reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo)
                       << statusOf(reply) << reply->error();
}

// Set on a reply aborted at its whole-transfer deadline, to the deadline's milliseconds.
constexpr const char *kDeadlineProperty = "transferDeadlineMs";

NetException::Transport transportOf(QNetworkReply *reply, const QByteArray &body)
{
    // Qt ends a request whose transfer time-out ran out as cancelled; nothing else cancels these replies
    // (an abandoned request is told apart before) but the deadline, so it is a time-out.
    const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError;
    // Valid only when `holdToDeadline` aborted the reply: 180000 gives "within 180 s". Otherwise
    // the silence limit ran out and the text names 120 s.
    const QVariant deadline = reply->property(kDeadlineProperty);
    const QString why = deadline.isValid()
                            ? QStringLiteral("the answer did not come whole within %1 s").arg(deadline.toInt() / 1000)
                            : QStringLiteral("no answer within %1 s").arg(NetClient::timeoutMs / 1000);
    return {timedOut ? QNetworkReply::TimeoutError : reply->error(), timedOut ? why : reply->errorString(),
            statusOf(reply), reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(), body};
}

} // namespace

NetClient &NetClient::instance()
{
    // Allocated once and never deleted, so the network managers are not torn down during static
    // destruction.
    static NetClient *client = new NetClient();
    return *client;
}

NetClient::NetClient()
    : api_(new QNetworkAccessManager(this)), plain_(new QNetworkAccessManager(this)),
      clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    configNet();
}

void NetClient::configNet()
{
    // The first match wins, and a stored host that `acceptedHost` turns down falls through to the
    // next choice. A refused development host does not fall through: it leaves the base empty, so
    // a mistyped setting cannot send requests to another server unnoticed.
    if (auto host = NetHost::developmentHost())
        baseUrl_ = *host;
    else if (NetHost::developmentHostRefusal())
        baseUrl_.clear(); // no scheme, no host: every request fails before it leaves the process
    else if (auto custom = NetHost::acceptedHost(AppSettings::hostCustom.get()))
        baseUrl_ = *custom;
    else if (auto raced = NetHost::acceptedHost(AppSettings::host.get()))
        baseUrl_ = *raced;
    else
        baseUrl_ = LocaleUtil::getNetLocale() == NetLocale::zh_CN ? NetHost::regionalHost() : NetHost::globalHost();
    // A token moved over from an earlier installation's plain store carries no origin: it belongs to the
    // host in force now, the one that installation talked to.
    if (Credentials::installed() && AppSettings::tokenOrigin.get().isEmpty() && !CacheUtil::getToken().isEmpty())
        SettingWrite::logged(AppSettings::tokenOrigin.set(baseUrl_), "the stored token's origin");
}

QFuture<bool> NetClient::storeToken(const QString &token)
{
    // The origin is recorded together with the token, and an empty token clears it, so an origin
    // does not outlive the token it describes.
    SettingWrite::logged(AppSettings::tokenOrigin.set(token.isEmpty() ? QString() : baseUrl_), "the token's origin");
    return CacheUtil::setToken(token);
}

NetClient::Call NetClient::makeCall(const QString &method, const QString &pathOrUrl, const Json *data,
                                    Options options) const
{
    // An http or https address is used as it stands; anything else is joined to the base with
    // exactly one added slash if it lacks one, so "a/b" becomes the base plus "/a/b".
    QUrl url(pathOrUrl);
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        url = QUrl(baseUrl_ + (pathOrUrl.startsWith(QLatin1Char('/')) ? pathOrUrl : QLatin1Char('/') + pathOrUrl));
    // `setQuery` replaces the whole query, so parameters given here override one already written
    // in the path.
    if (!options.queryParameters.isEmpty())
        url.setQuery(options.queryParameters);
    Call call;
    call.request = QNetworkRequest(url);
    call.request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    call.method = method.toLatin1();
    // A null `data` leaves the body empty, which differs from sending a JSON null.
    if (data)
        call.body = QByteArray::fromStdString(data->dump());
    call.options = std::move(options);
    return call;
}

// Builds a GET that bypasses the interceptor and asks for the raw body; the mapped `getSimple`
// overload changes `want` and adds its mapper afterwards.
NetClient::Call NetClient::plainCall(const QString &url, bool showErrorToast) const
{
    Call call;
    call.request = QNetworkRequest(QUrl(url));
    call.method = "GET";
    call.api = false;
    call.options.showErrorToast = showErrorToast;
    call.want = Want::raw;
    return call;
}

QNetworkReply *NetClient::send(Call &call)
{
    call.request.setTransferTimeout(timeoutMs);
    // The interceptor gets the origin of the base address besides the request, because the request
    // itself may go to an absolute address elsewhere. It must run before the request is handed to
    // the manager.
    if (call.api)
        NetInterceptor::onRequest(call.request, NetHost::originOf(QUrl(baseUrl_)));
    QNetworkAccessManager *manager = call.api ? api_ : plain_;
    QNetworkReply *reply = manager->sendCustomRequest(call.request, call.method, call.body);
    holdToDeadline(reply, transferDeadlineMs_);
    if (call.options.timeoutMs) {
        // The reply is the timer's context, so the timer dies with it and never touches a deleted
        // reply.
        QTimer::singleShot(*call.options.timeoutMs, reply, [reply] {
            // Marked before `abort()`, which can emit `finished` before it returns; the handler in
            // `run` would otherwise miss the mark.
            reply->setProperty("abandoned", true);
            reply->abort();
        });
    }
    return reply;
}

void NetClient::holdToDeadline(QNetworkReply *reply, int ms)
{
    QTimer::singleShot(ms, reply, [reply, ms] {
        // A finished reply lives on until its deferred deletion, so the timer can still fire on
        // it.
        if (reply->isFinished())
            return;
        reply->setProperty(kDeadlineProperty, ms);
        reply->abort();
    });
}

void NetClient::run(Call call, std::function<void(std::any)> done)
{
    QNetworkReply *reply = send(call);
    connect(reply, &QNetworkReply::finished, this, [this, reply, call = std::move(call), done = std::move(done)] {
        logAnswer(call.method, reply);
        QByteArray body = reply->readAll();
        const int status = statusOf(reply);
        std::exception_ptr failure;
        // Tested before the error code: an abandoned reply also reports a cancelled operation and
        // would otherwise be taken for a time-out.
        if (reply->property("abandoned").toBool())
            failure = std::make_exception_ptr(NetException::unknown());
        else if (reply->error() != QNetworkReply::NoError)
            failure = std::make_exception_ptr(transportOf(reply, body));
        reply->deleteLater();
        const bool showErrorToast = call.options.showErrorToast;
        // A transport failure has no envelope to read, so it skips the worker as well.
        if (failure) {
            deliverAnswer({{}, failure}, showErrorToast, done);
            return;
        }
        if (!call.options.readOnWorker) {
            deliverAnswer(readAnswer(call, status, body), showErrorToast, done);
            return;
        }
        // The worker gets its own copies of the call and body and never sees the reply. The
        // continuation has `this` as context, which brings the message and `done` back to this
        // object's thread.
        runHandedBack([call, status, body = std::move(body)] { return readAnswer(call, status, body); })
            .then(this, [this, showErrorToast, done](const Answer &answer) { deliverAnswer(answer, showErrorToast, done); });
    });
}

NetClient::Answer NetClient::readAnswer(const Call &call, int status, const QByteArray &body)
{
    try {
        return {handleResponse(call, status, body), {}};
    } catch (...) {
        // Catches whatever the parser or mapper throws as well, so a failure crosses from the
        // worker as plain data instead of an escaping exception.
        return {{}, std::current_exception()};
    }
}

void NetClient::deliverAnswer(Answer answer, bool showErrorToast, const std::function<void(std::any)> &done)
{
    // The stored exception may be a `Transport` or a `NetException`; `from` brings both to one
    // type before it is shown.
    if (answer.failure) {
        answer.value.reset();
        showNetError(NetException::from(answer.failure), showErrorToast);
    }
    // Runs after success and failure alike; without it the caller's future would never finish.
    done(std::move(answer.value));
}

std::any NetClient::handleResponse(const Call &call, int status, const QByteArray &body)
{
    if (status < 200 || status > 300)
        throw NetException(status ? std::optional<int>(status) : std::nullopt, QStringLiteral("未知错误"));
    // Raw bodies leave before any JSON is read, so images or plain text are fine here.
    if (call.want == Want::raw && !call.map)
        return body;
    QString error;
    const Json json = call.options.parse ? call.options.parse(body, &error) : JsonInput::parse(body, &error);
    // Valid JSON that is no object, such as an array, fails just like unreadable text, but only
    // the unreadable case is logged.
    if (!json.is_object()) {
        if (json.is_discarded())
            qWarning().noquote() << "server answer to" << call.request.url().path() << "is not readable JSON:" << error;
        throw NetException::unknown();
    }
    const NetResponse envelope = NetResponse::fromJson(json);
    // Returned before `err` is examined, so a caller asking for the envelope must check it itself.
    if (call.want == Want::envelope)
        return envelope;
    return handleBusinessResponse(call, envelope);
}

std::any NetClient::handleBusinessResponse(const Call &call, const NetResponse &envelope)
{
    if (envelope.failure())
        throw NetException(int(envelope.err), envelope.msg);
    // Without a mapper, absent data becomes a null Json, so the caller still gets a value. The
    // result is always a Json, and `deliver` unpacks it only when T is exactly that type.
    if (!call.map)
        return envelope.data ? *envelope.data : Json();
    // With a mapper, absent data gives none without counting as a failure: no message appears and
    // the mapper is not called.
    if (!envelope.data)
        return {};
    return call.map(*envelope.data);
}

QFuture<std::optional<QByteArray>> NetClient::getSimple(const QString &url, bool showErrorToast)
{
    // The type must match the `QByteArray` that `handleResponse` returns for raw calls, since
    // `any_cast` does not convert.
    return deliver<QByteArray>(plainCall(url, showErrorToast));
}

QFuture<std::optional<QByteArray>> NetClient::downloadSimple(const QString &url, const QString &filePath,
                                                             const std::shared_ptr<NetCancelToken> &cancelToken)
{
    // The token emits its signal once, so connecting to one already cancelled would never abort
    // the download.
    if (cancelToken && cancelToken->isCancelled())
        return QtFuture::makeReadyFuture(std::optional<QByteArray>());
    auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
    promise->start();
    auto file = std::make_shared<QSaveFile>(filePath);
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = plain_->get(request);
    holdToDeadline(reply, bulkDeadlineMs_);
    // The reply is the receiver, so the connection ends with it and a later cancel does nothing.
    if (cancelToken)
        connect(cancelToken.get(), &NetCancelToken::cancelled, reply, &QNetworkReply::abort);
    // Unbuffered, as CacheHelper writes: a buffered save file whose last flush falls short is still committed.
    const bool opened = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // The handler holds shared ownership of the file and promise, which keeps both alive until the
    // transfer ends.
    connect(reply, &QNetworkReply::finished, this, [reply, file, promise, opened] {
        logAnswer("GET", reply);
        const QByteArray body = reply->readAll();
        const int status = statusOf(reply);
        std::optional<QByteArray> result;
        // The order matters: the short-circuit reaches `commit()` only after a good answer was
        // written in full. A body that arrived but could not be saved gives none.
        if (opened && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 300
            && file->write(body) == body.size() && file->commit())
            result = body;
        else
            file->cancelWriting();
        reply->deleteLater();
        promise->addResult(result);
        promise->finish();
    });
    return promise->future();
}

QFuture<std::optional<NetClient::PlainAnswer>> NetClient::postForm(const QString &url, QHttpMultiPart *form,
                                                                   bool showErrorToast)
{
    auto promise = std::make_shared<QPromise<std::optional<PlainAnswer>>>();
    promise->start();
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = plain_->post(request, form);
    holdToDeadline(reply, bulkDeadlineMs_);
    // The form must outlive the upload; as a child of the reply it is deleted with it, so the
    // caller gives up ownership.
    form->setParent(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, promise, showErrorToast] {
        logAnswer("POST", reply);
        const QByteArray body = reply->readAll();
        std::optional<PlainAnswer> result;
        // Any HTTP status counts as an answer, so a 404 comes back as status 404 with its body and
        // no message. Only a status of 0 is shown as a failure.
        if (statusOf(reply) != 0)
            result = PlainAnswer{statusOf(reply), body};
        else
            showNetError(NetException::fromTransport(transportOf(reply, body)), showErrorToast);
        reply->deleteLater();
        promise->addResult(result);
        promise->finish();
    });
    return promise->future();
}

namespace {

bool endsSession(const NetException &exception)
{
    // With nobody signed in there is no session to end, and the same codes are handled as ordinary
    // errors.
    return exception.code == 1 && UserUtil::isLogin()
           && (exception.errCode == QLatin1String("KICK_OUT") || exception.errCode == QLatin1String("NO_LOGIN"));
}

} // namespace

void NetClient::showNetError(const NetException &exception, bool show)
{
    // Leaves `errorShownAt_` alone, so a silent failure does not hold back the next visible one.
    if (!show)
        return;
    // The server ending the session is never dropped by the pause between messages: the app would
    // otherwise go on as the signed-in user.
    if (!endsSession(exception) && errorShownAt_ && now() - *errorShownAt_ < errorPauseMs)
        return;
    // Only a message that is shown restarts the pause. After one at 10000 ms, an error at 12999 is
    // dropped and one at 13000 appears; the dropped one does not extend the wait.
    errorShownAt_ = now();
    showException(exception);
}

void NetClient::showException(const NetException &exception)
{
    const auto toast = [](const QString &key) { AppOverlay::toastKey(key); };
    // Token, profile and user are cleared before the event fires, so its listeners do not run
    // ahead of the reset; the login page comes last.
    if (endsSession(exception)) {
        SettingWrite::logged(CacheUtil::setToken(QString()), "the ended session's token");
        // The stored profile stands in only while the server cannot be reached, never after it ended the session.
        SettingWrite::logged(CacheUtil::removeUserData(), "the removal of the ended session's profile");
        UserUtil::resetUser();
        eventBus().fire(UserChangeEvent{});
        UserUtil::toLogin();
        return;
    }
    // Code 1 with a text shows the server's own words; everything else, including code 1 without a
    // text, gets the general network message.
    if (exception.code == 1 && !exception.msg.isEmpty()) {
        toast(exception.msg);
        return;
    }
    toast(QStringLiteral("dialog_net_error"));
}

void NetClient::setMessageSink(std::function<void(const QString &)> sink)
{
    // The sink belongs to `AppOverlay`, so replacing it redirects toasts raised outside this class
    // too.
    AppOverlay::setToastSink(std::move(sink));
}

void NetClient::setClock(std::function<qint64()> clock)
{
    // A shown error keeps its time from the old clock; call `clearErrorPause` when the new one
    // starts elsewhere, or the pause is measured across two clocks.
    clock_ = std::move(clock);
}

qint64 NetClient::now() const
{
    return clock_();
}
