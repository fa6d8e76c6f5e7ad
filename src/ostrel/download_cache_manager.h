// A disk cache of downloaded files: one folder per cache key, entries go stale after a period and the least
// recently used go beyond the object limit.
#pragma once

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

class DownloadCacheManager : public QObject {
    Q_OBJECT
public:
    struct Config {
        QString key;
        qint64 stalePeriodSeconds;
        int maxObjects;
    };
    using Clock = std::function<QDateTime()>;

    // Files go to rootFolder/key; the temporary folder when rootFolder is empty.
    explicit DownloadCacheManager(Config config, const QString &rootFolder = {}, QObject *parent = nullptr);
    ~DownloadCacheManager() override;

    const Config &config() const { return config_; }
    QString folder() const { return folder_; }
    // Ages and uses are measured with this clock (the wall clock unless replaced).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // The stored bytes of url while they are fresh; a hit counts as a use.
    std::optional<QByteArray> cached(const QUrl &url);
    // The stored bytes, else downloads and stores them; one download for uses that overlap. The future ends
    // without a result when the download fails (a status other than 200, an empty or oversized body, a
    // network error), and nothing is stored, so the next use asks again.
    QFuture<QByteArray> fetch(const QUrl &url);
    void store(const QUrl &url, const QByteArray &bytes);
    // Drops stale entries, then the least recently used beyond the object limit.
    void evict();
    int objectCount() const;
    QString fileFor(const QUrl &url) const;

private:
    static constexpr qint64 kEvictionIntervalSeconds = 10;
    bool isStale(const QDateTime &lastUse) const;

    Config config_;
    QString folder_;
    Clock clock_;
    // Entries after the last full pass plus the stores since: never fewer than the folder holds by our stores.
    qsizetype countEstimate_ = 0;
    QDateTime lastEviction_;
    QHash<QString, QFuture<QByteArray>> inFlight_;
};
