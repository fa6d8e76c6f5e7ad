// A child started with the kill-points library preloaded, which ends it with SIGKILL at a chosen call on a
// chosen file, or counts those calls; and the copies of a support folder each killed run starts from.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace kill_points {

struct KillPoint {
    // The file watched, relative to the data folder.
    QString file;
    QString op = QStringLiteral("write");
    // Which of its calls: 0 lets every call pass (the tally counts them).
    long at = 1;
    // Killed just after the call instead of just before it.
    bool after = false;
};

// The environment of a child killed at `point` (none: never killed), whose calls on the watched file are
// counted into the file `tally` when one is named.
inline QProcessEnvironment killEnvironment(const QString &data, const std::optional<KillPoint> &point,
                                           const QString &tally = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TAGWELL_KILL_POINTS_LIBRARY));
    // An instrumented child takes the preloaded library before its sanitizer runtime.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":verify_asan_link_order=0"));
    if (point) {
        env.insert(QStringLiteral("TAGWELL_KILL_PATH"), QDir(data).filePath(point->file));
        env.insert(QStringLiteral("TAGWELL_KILL_OP"), point->op);
        env.insert(QStringLiteral("TAGWELL_KILL_AT"), QString::number(point->at));
        if (point->after)
            env.insert(QStringLiteral("TAGWELL_KILL_AFTER"), QStringLiteral("1"));
    }
    if (!tally.isEmpty())
        env.insert(QStringLiteral("TAGWELL_KILL_TALLY"), tally);
    return env;
}

// The calls a child counted into `path`.
inline long tallied(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : 0;
}

// `to` becomes a copy of `from`, whatever a run before left in it.
inline void copyTree(const QString &from, const QString &to)
{
    QDir(to).removeRecursively();
    QDirIterator entries(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(path, target)) << path.toStdString();
    }
}

} // namespace kill_points
