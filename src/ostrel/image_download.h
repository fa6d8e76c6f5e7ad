// Downloads of pictures for image nodes and image entities: one shared client, a time limit and a
// size limit, status 200 only.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QMap>
#include <QString>
#include <QUrl>

#include <functional>
#include <stdexcept>

// A download that did not yield a picture: a status other than 200, a network error, a body over the
// size limit or an empty body.
class ImageLoadException : public std::runtime_error {
public:
    ImageLoadException(const QString &message, int statusCode, QUrl url)
        : std::runtime_error(message.toStdString()), statusCode(statusCode), url(std::move(url))
    {
    }
    int statusCode;
    QUrl url;
};

class ImageDownload {
public:
    static constexpr int timeLimitMs = 30'000;
    static constexpr qint64 sizeLimit = 32 * 1024 * 1024;

    // Bytes received so far and the size expected (-1 or 0 while the server has not said).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // The whole body of a GET; fails with ImageLoadException. Runs on the calling thread's event loop.
    static QFuture<QByteArray> get(const QUrl &url, const QMap<QString, QString> &headers = {},
                                   Progress onProgress = {});
};
