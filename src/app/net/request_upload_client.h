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

class RequestUploadClient {
public:
    static constexpr const char *presignedPath = "/api/v1/oss/presigned";

    // The ticket for one file name; a refusal is shown.
    static QFuture<std::optional<OssBean>> getUploadFileUrl(const QString &fileName);
    // The source is a file path or a text (QString) or bytes (QByteArray), as `type` says.
    static QFuture<QString> uploadFile(const std::variant<QString, QByteArray> &source, const QString &fileName,
                                       RequestUploadClientType type);
    static QFuture<QString> uploadFileData(const QByteArray &data, const QString &fileName);
    static QFuture<QString> uploadFileString(const QString &text, const QString &fileName);
    // Sends the file's bytes unchanged under its base name; the empty text, without a request, when the
    // path is empty or the file cannot be read.
    static QFuture<QString> uploadFilePath(const QString &path);

    // The ticket's prefix when set, else endpoint "/" bucket; then "/" and the object key.
    static QString publicAddress(const OssBean &ticket);
};
