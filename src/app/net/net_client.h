// The one client of the product's API and of plain downloads: base address, headers, time-outs, the
// answer envelope, failures turned into NetException, and at most one error message every 3 seconds.
// No operation throws to its caller: a failure gives none.
#pragma once

#include "app/net/net_cancel_token.h"
#include "app/net/net_exception.h"
#include "app/net/net_response.h"

#include <QFuture>
#include <QNetworkRequest>
#include <QObject>
#include <QPromise>
#include <QUrlQuery>

#include <nlohmann/json_fwd.hpp>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class NetClient : public QObject {
public:
    using Json = nlohmann::ordered_json;
    template <class T>
    using Mapper = std::function<T(const Json &data)>;

    static constexpr int timeoutMs = 120000;
    static constexpr qint64 errorPauseMs = 3000;
    // timeoutMs ends a request that hears nothing for that long. A server that sends a byte now and then is
    // held to a deadline for the whole transfer too: an API request or a plain GET must be done within
    // transferDeadlineMs, a download or a form upload (files of megabytes) within bulkDeadlineMs. A request
    // past its deadline fails as a time-out.
    static constexpr int transferDeadlineMs = 180000;
    static constexpr int bulkDeadlineMs = 600000;
    // Other deadlines, for tests.
    void setDeadlines(int transferMs, int bulkMs)
    {
        transferDeadlineMs_ = transferMs;
        bulkDeadlineMs_ = bulkMs;
    }

    struct Options {
        QUrlQuery queryParameters;
        bool showErrorToast = true;
        // Abandons the request after this long; it then counts as an unknown failure.
        std::optional<int> timeoutMs;
        // Reads the answer (its JSON and the mapper) on a worker and hands the value back, for answers of
        // megabytes that would stall the window; such a mapper touches nothing the UI thread owns.
        bool readOnWorker = false;
        // Reads the answer's text in place of the plain JSON reader (on the worker with readOnWorker), for an
        // answer whose bulk is better kept in a form of its own than as a JSON tree.
        std::function<Json(const QByteArray &body, QString *error)> parse;
    };

    static NetClient &instance();

    // The API's origin, as the last configNet chose it.
    QString baseUrl() const { return baseUrl_; }
    // Chooses the base address again (development host, custom host, raced host, then by locale).
    void configNet();

    // T NetResponse gives the envelope whatever its err, without a message; any other T gives the
    // envelope's data through the mapper (a Json T needs none).
    template <class T>
    QFuture<std::optional<T>> get(const QString &pathOrUrl, Mapper<T> mapper = {}, Options options = {})
    {
        return request<T>(QStringLiteral("GET"), pathOrUrl, nullptr, std::move(mapper), std::move(options));
    }
    template <class T>
    QFuture<std::optional<T>> post(const QString &path, const Json &data, Mapper<T> mapper = {}, Options options = {})
    {
        return request<T>(QStringLiteral("POST"), path, &data, std::move(mapper), std::move(options));
    }
    template <class T>
    QFuture<std::optional<T>> request(const QString &method, const QString &pathOrUrl, const Json *data,
                                      Mapper<T> mapper, Options options)
    {
        Call call = makeCall(method, pathOrUrl, data, std::move(options));
        call.want = std::is_same_v<T, NetResponse> ? Want::envelope : Want::data;
        call.map = eraseMapper<T>(std::move(mapper));
        return deliver<T>(std::move(call));
    }
    // A GET of an absolute address through the plain client: the raw body, or with a mapper the
    // envelope's data mapped.
    QFuture<std::optional<QByteArray>> getSimple(const QString &url, bool showErrorToast = true);
    template <class T>
    QFuture<std::optional<T>> getSimple(const QString &url, Mapper<T> mapper, bool showErrorToast = true,
                                        std::optional<int> timeoutMs = std::nullopt)
    {
        Call call = plainCall(url, showErrorToast);
        call.options.timeoutMs = timeoutMs;
        call.want = Want::data;
        call.map = eraseMapper<T>(std::move(mapper));
        return deliver<T>(std::move(call));
    }
    // Downloads into a temporary file beside `filePath` and renames it once complete, so a failure never
    // leaves a partial file at the path. The body, or none; failures are never shown. A cancelled token
    // ends the request at once and gives none.
    QFuture<std::optional<QByteArray>> downloadSimple(const QString &url, const QString &filePath,
                                                      const std::shared_ptr<NetCancelToken> &cancelToken = {});
    // A multipart form through the plain client (no API headers, no token): the answer's status, or
    // none when no answer came, with the failure shown.
    struct PlainAnswer {
        int status = 0;
        QByteArray body;
    };
    QFuture<std::optional<PlainAnswer>> postForm(const QString &url, class QHttpMultiPart *form,
                                                 bool showErrorToast = true);

    // Stores a signed-in user's token with the origin that issued it; answers once the credential service
    // (or the secrets file) holds the token.
    QFuture<bool> storeToken(const QString &token);

    void showNetError(const NetException &exception, bool show);
    void showException(const NetException &exception);

    // Where toasts go (every toast of the application's model code); the application points it at the
    // overlay manager.
    void setMessageSink(std::function<void(const QString &text)> sink);
    // Milliseconds on the clock the error pause and the host race measure with.
    void setClock(std::function<qint64()> clock);
    qint64 now() const;
    // Forgets a shown error so the next one shows at once.
    void clearErrorPause() { errorShownAt_.reset(); }

private:
    enum class Want { envelope, data, raw };
    struct Call {
        QNetworkRequest request;
        QByteArray method;
        QByteArray body;
        bool api = true;
        Options options;
        Want want = Want::data;
        std::function<std::any(const Json &data)> map;
    };

    NetClient();
    Call makeCall(const QString &method, const QString &pathOrUrl, const Json *data, Options options) const;
    Call plainCall(const QString &url, bool showErrorToast) const;
    QNetworkReply *send(Call &call);
    // Aborts `reply` as timed out once `ms` have passed.
    static void holdToDeadline(QNetworkReply *reply, int ms);
    // Runs the call; `done` gets the result, or an empty value for none.
    void run(Call call, std::function<void(std::any)> done);
    // What an answer gave: its value, or why it gave none. Read on any thread.
    struct Answer {
        std::any value;
        std::exception_ptr failure;
    };
    static Answer readAnswer(const Call &call, int status, const QByteArray &body);
    static std::any handleResponse(const Call &call, int status, const QByteArray &body);
    static std::any handleBusinessResponse(const Call &call, const NetResponse &envelope);
    // Shows the failure, if any, and hands the value (none after a failure) to done. UI thread.
    void deliverAnswer(Answer answer, bool showErrorToast, const std::function<void(std::any)> &done);

    template <class T>
    static std::function<std::any(const Json &)> eraseMapper(Mapper<T> mapper)
    {
        if (!mapper)
            return {};
        return [mapper = std::move(mapper)](const Json &data) -> std::any { return mapper(data); };
    }
    template <class T>
    QFuture<std::optional<T>> deliver(Call call)
    {
        auto promise = std::make_shared<QPromise<std::optional<T>>>();
        promise->start();
        run(std::move(call), [promise](std::any value) {
            std::optional<T> result;
            if (T *typed = std::any_cast<T>(&value))
                result = std::move(*typed);
            promise->addResult(std::move(result));
            promise->finish();
        });
        return promise->future();
    }

    QNetworkAccessManager *api_;
    QNetworkAccessManager *plain_;
    QString baseUrl_;
    int transferDeadlineMs_ = transferDeadlineMs;
    int bulkDeadlineMs_ = bulkDeadlineMs;
    std::function<qint64()> clock_;
    std::optional<qint64> errorShownAt_;
};

inline NetClient &netClient()
{
    return NetClient::instance();
}
