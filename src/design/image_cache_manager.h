// A disk cache of downloaded files: one folder per cache key, entries expire after a stale period and the least
// recently used go beyond the object limit.
#pragma once

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

class ImageCacheManager : public QObject {
    Q_OBJECT
public:
    struct Config {
        QString key;
        qint64 stalePeriodSeconds;
        int maxObjects;
    };
    static constexpr qint64 kMaxDownloadBytes = 32 * 1024 * 1024;
    static constexpr int kDownloadTimeoutMs = 30000;

    // Files go to rootFolder/key; the temporary folder when rootFolder is empty.
    explicit ImageCacheManager(Config config, const QString &rootFolder = {}, QObject *parent = nullptr);
    ~ImageCacheManager() override;

    // The cache raster images use when no manager is given: "libCachedImageData", 30 days, 200 objects.
    static ImageCacheManager &defaultManager();

    const Config &config() const { return m_config; }
    QString folder() const { return m_folder; }

    // The stored bytes of url while they are fresh; a hit counts as a use.
    std::optional<QByteArray> cached(const QUrl &url);
    // The stored bytes, else downloads and stores them. The future ends without a result when the download fails
    // (a status other than 200, an empty or oversized body, a network error).
    QFuture<QByteArray> fetch(const QUrl &url);
    void store(const QUrl &url, const QByteArray &bytes);
    // Drops stale entries, then the least recently used beyond the object limit.
    void evict();
    int objectCount() const;
    QString fileFor(const QUrl &url) const;

private:
    Config m_config;
    QString m_folder;
    QNetworkAccessManager *m_network;
    QHash<QString, QFuture<QByteArray>> m_inFlight;
};
