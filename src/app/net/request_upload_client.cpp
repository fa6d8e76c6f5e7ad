/*
 * Uploads bytes to object storage in two steps: the API issues a ticket for the file name, then a
 * multipart form goes to the endpoint and bucket the ticket names. upload runs both steps and
 * answers with an address or the status of a lasting refusal. uploadFile reduces that to the
 * address alone, and the remaining entry points gather the bytes for it. An empty address tells
 * the caller that nothing was stored.
 */
#include "app/net/request_upload_client.h"

#include "app/net/net_client.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QPromise>

#include <algorithm>
#include <iterator>

#include <nlohmann/json.hpp>

namespace {

QFuture<QString> readyText(const QString &text)
{
    // The promise is finished before its future is handed out, so a caller can chain on it just as
    // on a real upload.
    QPromise<QString> promise;
    promise.start();
    promise.addResult(text);
    promise.finish();
    return promise.future();
}

QByteArray quoted(const QString &text)
{
    // Backslashes are doubled first; in the other order the backslash put before a quote would
    // itself be doubled. The name a"b becomes "a\"b" with its surrounding quotes.
    return '"' + text.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"';
}

// The ticket's fields in their order, then "key", then the file, as object storage checks them.
QHttpMultiPart *formOf(const OssBean &ticket, const QString &fileName, const QByteArray &content)
{
    // The form has no parent, so whoever receives the pointer must see to its lifetime.
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto field = [form](const QString &name, const QByteArray &value) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader, "form-data; name=" + quoted(name));
        part.setBody(value);
        form->append(part);
    };
    for (const auto &[name, value] : ticket.presigned)
        field(name, value.toUtf8());
    field(QStringLiteral("key"), ticket.key.toUtf8());
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   "form-data; name=\"file\"; filename=" + quoted(fileName));
    file.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
    file.setBody(content);
    form->append(file);
    return form;
}

} // namespace

QFuture<std::optional<OssBean>> RequestUploadClient::getUploadFileUrl(const QString &fileName)
{
    // The file name is all the API is told here; the content goes to the storage endpoint alone.
    return netClient().post<OssBean>(QString::fromLatin1(presignedPath),
                                     NetClient::Json{{"filename", fileName.toStdString()}},
                                     [](const NetClient::Json &data) { return OssBean::fromJson(data); });
}

QFuture<QString> RequestUploadClient::uploadFile(const std::variant<QString, QByteArray> &source,
                                                 const QString &fileName, RequestUploadClientType type)
{
    // The type must match what source holds: data needs the byte array and the other kinds need
    // the string, or std::get throws before any future exists.
    QByteArray content;
    if (type == RequestUploadClientType::data) {
        content = std::get<QByteArray>(source);
    } else if (type == RequestUploadClientType::string) {
        content = std::get<QString>(source).toUtf8();
    } else {
        QFile file(std::get<QString>(source));
        // An unreadable file ends here with an empty address, before a ticket is requested.
        if (!file.open(QIODevice::ReadOnly))
            return readyText(QString());
        content = file.readAll();
    }
    return upload(content, fileName).then(&netClient(), [](const UploadAnswer &answer) {
        // upload leaves a lasting refusal unreported so that its caller can decide; this caller
        // shows it.
        if (answer.lastingRefusal != 0)
            netClient().showNetError(NetException(answer.lastingRefusal, QStringLiteral("未知错误")), true);
        return answer.address;
    });
}

// Statuses outside the list count as passing, so 413 gives true while 403 and 503 give false.
bool RequestUploadClient::lasting(int status)
{
    // Too large, a name too long, a kind of content refused, content that cannot be processed: the same
    // bytes meet the same answer. An expired ticket, a busy or failing server may answer otherwise later.
    constexpr int lastingStatuses[] = {413, 414, 415, 422};
    return std::find(std::begin(lastingStatuses), std::end(lastingStatuses), status) != std::end(lastingStatuses);
}

QFuture<UploadAnswer> RequestUploadClient::upload(const QByteArray &content, const QString &fileName)
{
    // QPromise can be moved but not copied, so the nested callbacks share it through a pointer
    // that also keeps it alive until the last answer.
    auto promise = std::make_shared<QPromise<UploadAnswer>>();
    promise->start();
    getUploadFileUrl(fileName).then(&netClient(), [promise, fileName, content](std::optional<OssBean> ticket) {
        // Each path must call this once. A promise destroyed unfinished cancels its future, and
        // the continuation in uploadFile would then not run.
        const auto finish = [promise](const UploadAnswer &answer) {
            promise->addResult(answer);
            promise->finish();
        };
        if (!ticket) {
            finish({});
            return;
        }
        netClient()
            .postForm(ticket->endpoint + QLatin1Char('/') + ticket->bucket, formOf(*ticket, fileName, content))
            .then(&netClient(), [finish, ticket](std::optional<NetClient::PlainAnswer> answer) {
                if (answer && answer->status >= 200 && answer->status <= 300) {
                    finish({publicAddress(*ticket), 0});
                    return;
                }
                // The status travels back in the answer without a message here; showing one as
                // well would report the refusal twice through uploadFile.
                if (answer && lasting(answer->status)) {
                    finish({QString(), answer->status});
                    return;
                }
                // Other refusals, such as 503, are shown at once because the empty answer does not
                // carry their status. When no answer came there is no status to show here.
                if (answer)
                    netClient().showNetError(NetException(answer->status, QStringLiteral("未知错误")), true);
                finish({});
            });
    });
    return promise->future();
}

QFuture<QString> RequestUploadClient::uploadFileData(const QByteArray &data, const QString &fileName)
{
    return uploadFile(data, fileName, RequestUploadClientType::data);
}

QFuture<QString> RequestUploadClient::uploadFileString(const QString &text, const QString &fileName)
{
    return uploadFile(text, fileName, RequestUploadClientType::string);
}

QFuture<QString> RequestUploadClient::uploadFilePath(const QString &path)
{
    QFile file(path);
    // The empty path is ruled out before opening, and failure looks the same as in uploadFile: a
    // finished future with an empty address.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return readyText(QString());
    // The last component of the path serves as the file name, so local folders are not sent.
    return uploadFileData(file.readAll(), QFileInfo(path).fileName());
}

QString RequestUploadClient::publicAddress(const OssBean &ticket)
{
    // A prefix replaces endpoint and bucket together. With key k, endpoint E and bucket B, an
    // empty prefix gives E/B/k, while prefix P gives P/k.
    const QString base = ticket.prefix.isEmpty() ? ticket.endpoint + QLatin1Char('/') + ticket.bucket : ticket.prefix;
    return base + QLatin1Char('/') + ticket.key;
}
