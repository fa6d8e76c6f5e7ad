#include "views/template/subview/template_cover_cache.h"

#include "async/handed_back.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImageReader>

namespace {

QString ticketOf(const QString &identity, QSize box)
{
    return QStringLiteral("%1\x1f%2x%3").arg(identity).arg(box.width()).arg(box.height());
}

} // namespace

TemplateCoverCache &TemplateCoverCache::instance()
{
    static TemplateCoverCache *cache = new TemplateCoverCache;
    return *cache;
}

std::optional<QImage> TemplateCoverCache::cached(const QString &identity, QSize box) const
{
    if (identity.isEmpty())
        return std::nullopt;
    if (const QImage *image = images_.object(ticketOf(identity, box)))
        return *image;
    return std::nullopt;
}

QString TemplateCoverCache::load(const QString &identity, const QByteArray &bytes, QSize box)
{
    Pending job{identity.isEmpty() ? QStringLiteral("\x1e%1").arg(++anonymous_) : ticketOf(identity, box), identity,
                bytes, box};
    if (running_.contains(job.ticket))
        return job.ticket;
    running_.insert(job.ticket);
    const QString ticket = job.ticket;
    if (hold_)
        held_.append(std::move(job));
    else
        start(job);
    return ticket;
}

void TemplateCoverCache::start(const Pending &job)
{
    // A decode that is done before its answer is hooked up would report inside `load`, before the caller
    // holds the ticket it must match; the watcher always reports from the event loop.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this,
            [this, watcher, ticket = job.ticket, keep = !job.identity.isEmpty()] {
                watcher->deleteLater();
                const QImage image = watcher->result();
                ++decodedCount_;
                running_.remove(ticket);
                if (keep && !image.isNull())
                    images_.insert(ticket, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes() / 1024));
                emit decoded(ticket, image);
            });
    watcher->setFuture(runHandedBack([bytes = job.bytes, box = job.box] { return decodeFitted(bytes, box); }));
}

QImage TemplateCoverCache::decodeFitted(const QByteArray &bytes, QSize box)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (declared.isValid() && !box.isEmpty()) {
        const QSize fitted = declared.scaled(box, Qt::KeepAspectRatio);
        // Readers that can (JPEG in its transform, PNG row by row) never hold the whole picture.
        if (fitted.width() < declared.width() && !fitted.isEmpty())
            reader.setScaledSize(fitted);
    }
    QImage image = reader.read();
    if (image.isNull() || box.isEmpty())
        return image;
    const QSize fitted = image.size().scaled(box, Qt::KeepAspectRatio);
    if (image.size() != fitted && !fitted.isEmpty())
        image = image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void TemplateCoverCache::setHeld(bool held)
{
    hold_ = held;
    if (held)
        return;
    const QList<Pending> waiting = std::exchange(held_, {});
    for (const Pending &job : waiting)
        start(job);
}

void TemplateCoverCache::clear()
{
    images_.clear();
}
