#include "design/image_cache_manager.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

namespace image_cache_detail {
constexpr qint64 kDefaultStaleSeconds = 30LL * 24 * 60 * 60;
constexpr int kDefaultMaxObjects = 200;
} // namespace image_cache_detail

ImageCacheManager::ImageCacheManager(Config config, const QString &rootFolder, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_network(new QNetworkAccessManager(this))
{
    const QString root =
        rootFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : rootFolder;
    m_folder = QDir(root).filePath(m_config.key);
    QDir().mkpath(m_folder);
    m_network->setTransferTimeout(kDownloadTimeoutMs);
}

ImageCacheManager::~ImageCacheManager() = default;

ImageCacheManager &ImageCacheManager::defaultManager()
{
    static ImageCacheManager *manager = new ImageCacheManager(
        {QStringLiteral("libCachedImageData"), image_cache_detail::kDefaultStaleSeconds,
         image_cache_detail::kDefaultMaxObjects});
    return *manager;
}

QString ImageCacheManager::fileFor(const QUrl &url) const
{
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(digest));
}

std::optional<QByteArray> ImageCacheManager::cached(const QUrl &url)
{
    const QString path = fileFor(url);
    QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (info.lastModified().secsTo(QDateTime::currentDateTime()) >= m_config.stalePeriodSeconds) {
        QFile::remove(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return std::nullopt;
    file.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    return bytes;
}

void ImageCacheManager::store(const QUrl &url, const QByteArray &bytes)
{
    QDir().mkpath(m_folder);
    QSaveFile file(fileFor(url));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qWarning() << "image cache: cannot store" << url.toString() << "in" << m_folder;
        return;
    }
    evict();
}

void ImageCacheManager::evict()
{
    QDir dir(m_folder);
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    const QDateTime now = QDateTime::currentDateTime();
    QFileInfoList fresh;
    for (const QFileInfo &entry : entries) {
        if (entry.lastModified().secsTo(now) >= m_config.stalePeriodSeconds)
            QFile::remove(entry.filePath());
        else
            fresh << entry;
    }
    if (fresh.size() <= m_config.maxObjects)
        return;
    // Newest use first; everything past the limit goes.
    std::sort(fresh.begin(), fresh.end(), [](const QFileInfo &a, const QFileInfo &b) {
        if (a.lastModified() != b.lastModified())
            return a.lastModified() > b.lastModified();
        return a.fileName() < b.fileName();
    });
    for (qsizetype i = m_config.maxObjects; i < fresh.size(); ++i)
        QFile::remove(fresh.at(i).filePath());
}

int ImageCacheManager::objectCount() const
{
    return int(QDir(m_folder).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

QFuture<QByteArray> ImageCacheManager::fetch(const QUrl &url)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    if (auto bytes = cached(url)) {
        promise->addResult(*bytes);
        promise->finish();
        return promise->future();
    }
    const QString key = url.toString();
    if (auto pending = m_inFlight.constFind(key); pending != m_inFlight.constEnd())
        return *pending;

    QNetworkRequest request(url);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > kMaxDownloadBytes || total > kMaxDownloadBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, key, promise] {
        reply->deleteLater();
        m_inFlight.remove(key);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
        // An empty body is a failure, and is not cached, so the next use asks again.
        if (reply->error() != QNetworkReply::NoError || status != 200 || body.isEmpty()) {
            qWarning() << "image cache: download failed" << url.toString() << status << reply->errorString();
        } else {
            store(url, body);
            promise->addResult(body);
        }
        promise->finish();
    });
    QFuture<QByteArray> future = promise->future();
    m_inFlight.insert(key, future);
    return future;
}
