// Template covers decoded on worker threads at the size a cell shows them, and kept, small, for the cells
// that show them again (a page rebuilt after a tick, a page turned back).
#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

#include <optional>

class TemplateCoverCache : public QObject {
    Q_OBJECT
public:
    // Decoded covers kept, in kilobytes: a few pages of cells on a high-density screen.
    static constexpr int kCostKb = 32 * 1024;

    static TemplateCoverCache &instance();

    // The cover of `identity` fitted into `box` device pixels, when one was decoded before. An empty
    // identity is never kept.
    std::optional<QImage> cached(const QString &identity, QSize box) const;
    // Starts decoding `bytes` fitted into `box` on a worker unless that decode is already running, and
    // answers the ticket that `decoded` reports it under.
    QString load(const QString &identity, const QByteArray &bytes, QSize box);

    // The cover scaled to fit `box` (keeping its aspect ratio), decoded at that size where the format
    // allows; a null image when the bytes are no picture.
    static QImage decodeFitted(const QByteArray &bytes, QSize box);

    // While held, decodes wait to start (tests look at a page before any cover is decoded).
    void setHeld(bool held);
    // Decodes finished since the start.
    int decodedCount() const { return decodedCount_; }
    void clear();

signals:
    // On the UI thread, once for each ticket `load` answered.
    void decoded(const QString &ticket, const QImage &image);

private:
    struct Pending {
        QString ticket;
        QString identity;
        QByteArray bytes;
        QSize box;
    };

    TemplateCoverCache() = default;
    void start(const Pending &job);

    QCache<QString, QImage> images_{kCostKb};
    QSet<QString> running_;
    QList<Pending> held_;
    bool hold_ = false;
    int decodedCount_ = 0;
    quint64 anonymous_ = 0;
};
