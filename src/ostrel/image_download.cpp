/*
 * Fetches one web address into memory and delivers the whole body through a future, or an
 * ImageLoadException through the same future. get checks the address, sends the request through
 * one shared network manager and connects two handlers to the reply: one watches the size as bytes
 * arrive, the other settles the promise when the reply finishes. Nothing blocks, so the calling
 * thread has to run an event loop for the result to arrive.
 */
#include "ostrel/image_download.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>

#include <memory>

namespace image_download_detail {

// Made at the first call and owned by the application object, which therefore has to exist by
// then. The redirect policy follows redirects except from https down to http.
QNetworkAccessManager &sharedClient()
{
    static QNetworkAccessManager *client = [] {
        auto *manager = new QNetworkAccessManager(QCoreApplication::instance());
        manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
        return manager;
    }();
    return *client;
}

} // namespace image_download_detail

QFuture<QByteArray> ImageDownload::get(const QUrl &url, const QMap<QString, QString> &headers, Progress onProgress)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    QFuture<QByteArray> future = promise->future();
    // Each failing path goes through here once and then returns; a future given an exception but
    // not finished would keep its waiters waiting.
    auto fail = [promise, url](const QString &message, int status) {
        promise->setException(std::make_exception_ptr(ImageLoadException(message, status, url)));
        promise->finish();
    };
    // Addresses come from documents: only web downloads, never local files or resources behind another scheme.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // The status is 0 because no request was sent. The failure still comes through the future,
        // so callers need one way of handling errors.
        fail(QStringLiteral("%1 is not a web address").arg(url.toString()), 0);
        return future;
    }

    QNetworkRequest request(url);
    request.setTransferTimeout(timeLimitMs);
    // Bodies arrive as sent: the picture bytes are stored as they are.
    request.setRawHeader("Accept-Encoding", "identity");
    // Set after the default above, so a caller's header of the same name replaces it.
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());

    QNetworkReply *reply = image_download_detail::sharedClient().get(request);
    // A transfer time-out and the size limit both cancel the reply; this tells them apart.
    auto oversized = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, oversized, onProgress](qint64 received, qint64 total) {
                         // A declared size over the limit stops the transfer early; the received
                         // count covers servers that declare none. The limit is 33554432 bytes,
                         // and a body of exactly that size still passes.
                         if (received > sizeLimit || total > sizeLimit) {
                             *oversized = true;
                             // The flag is set before the abort because aborting makes the reply
                             // finish, and the handler below reads it.
                             reply->abort();
                             return;
                         }
                         if (onProgress)
                             onProgress(received, total);
                     });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, fail, oversized, promise] {
        // Deleted later rather than here, since the reply is still emitting this signal.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // The order of the checks picks the message. An abort for size also reports a cancelled
        // operation, so the flag is asked first; an answer such as 404 sets a network error as
        // well, so the status is asked before the general error.
        if (*oversized)
            return fail(QStringLiteral("%1 is larger than the download limit").arg(url.toString()), status);
        if (reply->error() == QNetworkReply::OperationCanceledError)
            return fail(QStringLiteral("%1 did not arrive within the time limit").arg(url.toString()), status);
        if (status != 200)
            return fail(QStringLiteral("HTTP request failed, statusCode: %1, %2").arg(status).arg(url.toString()),
                        status);
        if (reply->error() != QNetworkReply::NoError)
            return fail(reply->errorString(), status);
        const QByteArray body = reply->readAll();
        if (body.isEmpty())
            return fail(QStringLiteral("%1 is an empty file").arg(url.toString()), status);
        promise->addResult(body);
        promise->finish();
    });
    return future;
}
