/*
 * Keeps downloaded bytes as files in one folder, each named by a digest of its address, with the
 * file's modification time serving as the time of last use. fetch answers from cached when it can,
 * joins a download already running for the same address, or starts one whose handler stores the
 * body and completes the shared future. store moves a finished file into place and now and then
 * calls evict, which removes stale files and then the least recently used. There is no separate
 * index: apart from a running estimate of the count, the folder itself is the state.
 */
#include "ostrel/download_cache_manager.h"

#include "async/failure_text.h"
#include "async/future_await.h"
#include "async/when_finished.h"
#include "ostrel/image_download.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPromise>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <filesystem>

DownloadCacheManager::DownloadCacheManager(Config config, const QString &rootFolder, QObject *parent)
    : QObject(parent), config_(std::move(config)), clock_([] { return QDateTime::currentDateTime(); })
{
    const QString root =
        rootFolder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : rootFolder;
    folder_ = QDir(root).filePath(config_.key);
    QDir().mkpath(folder_);
}

DownloadCacheManager::~DownloadCacheManager() = default;

// SHA-1 in hexadecimal gives a name of 40 characters, whatever the address's length and whatever
// characters it holds that a file system would not take.
QString DownloadCacheManager::fileFor(const QUrl &url) const
{
    const QByteArray digest = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    return QDir(folder_).filePath(QString::fromLatin1(digest));
}

// The limit itself is stale: with a period of 3600 seconds an age of 3599 is fresh and 3600 is
// not. A last use later than the clock gives a negative age and counts as fresh when the period is
// positive.
bool DownloadCacheManager::isStale(const QDateTime &lastUse) const
{
    return lastUse.secsTo(clock_()) >= config_.stalePeriodSeconds;
}

std::optional<QByteArray> DownloadCacheManager::cached(const QUrl &url)
{
    const QString path = fileFor(url);
    QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    if (isStale(info.lastModified())) {
        QFile::remove(path);
        return std::nullopt;
    }
    QFile file(path);
    // Opened for writing too, because the file time is set on it below; this mode does not
    // truncate the file.
    if (!file.open(QIODevice::ReadWrite))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An empty file counts as a miss, so fetch downloads again and replaces it.
    if (bytes.isEmpty())
        return std::nullopt;
    file.setFileTime(clock_(), QFileDevice::FileModificationTime);
    return bytes;
}

// The temporary file lies in the same folder, so the move is a rename within one file system and a
// reader sees the old entry or the whole new one. On failure the temporary file's destructor
// removes it and an earlier entry stays in place.
void DownloadCacheManager::store(const QUrl &url, const QByteArray &bytes)
{
    QDir().mkpath(folder_);
    const QString path = fileFor(url);
    // Written beside its place and moved in whole; a cache needs no flush to disk, which is slow on a busy disk.
    QTemporaryFile part(QDir(folder_).filePath(QStringLiteral("part-XXXXXX.tmp")));
    std::error_code error;
    // The flush hands Qt's own buffer to the system; without it the renamed file could lack its
    // last bytes.
    if (part.open() && part.write(bytes) == bytes.size() && part.flush())
        std::filesystem::rename(part.fileName().toStdString(), path.toStdString(), error);
    else
        error = std::make_error_code(std::errc::io_error);
    if (error) {
        qWarning() << "download cache: cannot store" << url.toString() << "in" << folder_;
        return;
    }
    part.setAutoRemove(false);
    part.close();
    QFile stored(path);
    // The system stamped the file with its own time; ages are measured with clock_, which may have
    // been replaced, so the entry gets that clock's time.
    if (stored.open(QIODevice::ReadWrite))
        stored.setFileTime(clock_(), QFileDevice::FileModificationTime);
    // A full pass reads every entry's age: run it when a store may pass the object limit, else now and then.
    ++countEstimate_;
    // The estimate also grows when a store overwrites an entry, so it can be too high; that costs
    // an early pass, which sets it right. With a limit of 100 the pass runs once the estimate
    // reaches 101.
    if (countEstimate_ > config_.maxObjects || !lastEviction_.isValid() ||
        lastEviction_.secsTo(clock_()) >= kEvictionIntervalSeconds)
        evict();
}

void DownloadCacheManager::evict()
{
    lastEviction_ = clock_();
    std::vector<std::pair<QDateTime, QString>> fresh;
    // Takes each plain file in the folder, so a part file left by a process that ended midway ages
    // out like an entry.
    QDirIterator entries(folder_, QDir::Files | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        const QDateTime lastUse = entry.lastModified();
        if (isStale(lastUse))
            QFile::remove(entry.filePath());
        else
            fresh.emplace_back(lastUse, entry.filePath());
    }
    countEstimate_ = qsizetype(fresh.size());
    if (countEstimate_ <= config_.maxObjects)
        return;
    // Newest use first; everything past the limit goes.
    std::sort(fresh.begin(), fresh.end(), [](const auto &a, const auto &b) {
        // Equal times are ordered by path, which makes the choice of what goes repeatable.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = size_t(config_.maxObjects); i < fresh.size(); ++i)
        QFile::remove(fresh[i].second);
    countEstimate_ = config_.maxObjects;
}

int DownloadCacheManager::objectCount() const
{
    return int(QDir(folder_).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

QFuture<QByteArray> DownloadCacheManager::fetch(const QUrl &url)
{
    auto promise = std::make_shared<QPromise<QByteArray>>();
    promise->start();
    if (auto bytes = cached(url)) {
        promise->addResult(*bytes);
        promise->finish();
        return promise->future();
    }
    // Looked up after the disk: a waiting caller gets a copy of the same future and so the same
    // outcome.
    const QString key = url.toString();
    if (auto pending = inFlight_.constFind(key); pending != inFlight_.constEnd())
        return *pending;

    QFuture<QByteArray> future = promise->future();
    // Entered before the handler is attached, so that the handler finds the entry to remove even
    // if it runs at once.
    inFlight_.insert(key, future);
    // One handler for every ending, so that a cancelled or oddly failed download leaves no entry behind.
    whenFinished(ImageDownload::get(url), this, [this, url, key, promise](QFuture<QByteArray> done) {
        // Removed first, so a fetch made after this point starts afresh instead of joining a
        // finished download.
        inFlight_.remove(key);
        try {
            if (std::optional<QByteArray> body = valueOf(done)) {
                store(url, *body);
                promise->addResult(*body);
            }
        } catch (...) {
            qWarning().noquote() << "download cache: the download of" << key << "failed:" << failureText();
        }
        // Reached with or without a result; otherwise callers waiting on the future would wait for
        // ever.
        promise->finish();
    });
    return future;
}
