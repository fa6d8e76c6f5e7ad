// Files the server keeps go to object storage: a presigned ticket from the API, then a form posted
// straight to the storage endpoint. Every operation gives the object's public address, or the empty text.
#pragma once

#include "app/bean/oss_bean.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>
#include <variant>

enum class RequestUploadClientType { path, data, string };

// What one upload came to: the stored object's address, or why there is none.
struct UploadAnswer {
    QString address;
    // The HTTP status of a refusal that sending the same bytes again cannot mend (too large, of a kind
    // the storage does not take); 0 for a success or a failure a later try may not meet.
    int lastingRefusal = 0;
};

class RequestUploadClient {
public:
    static constexpr const char *presignedPath = "/api/v1/oss/presigned";

    // The ticket for one file name; a refusal is shown.
    static QFuture<std::optional<OssBean>> getUploadFileUrl(const QString &fileName);
    // The source is a file path or a text (QString) or bytes (QByteArray), as `type` says.
    static QFuture<QString> uploadFile(const std::variant<QString, QByteArray> &source, const QString &fileName,
                                       RequestUploadClientType type);
    static QFuture<QString> uploadFileData(const QByteArray &data, const QString &fileName);
    // The same upload, with a lasting refusal told to the caller instead of shown: the caller says it once.
    static QFuture<UploadAnswer> upload(const QByteArray &data, const QString &fileName);
    // Whether a refusal with this HTTP status comes again however often the same bytes are sent.
    static bool lasting(int status);
    static QFuture<QString> uploadFileString(const QString &text, const QString &fileName);
    // Sends the file's bytes unchanged under its base name; the empty text, without a request, when the
    // path is empty or the file cannot be read.
    static QFuture<QString> uploadFilePath(const QString &path);

    // The ticket's prefix when set, else endpoint "/" bucket; then "/" and the object key.
    static QString publicAddress(const OssBean &ticket);
};
