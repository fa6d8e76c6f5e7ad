// Why a file could not be written, in the user's words: the disk is full, the folder cannot be written, the
// file is locked by another program. Read from the error of the failed call when it names one, else from
// the place itself, so that a write cut short without an error (a full disk's short write) names it too.
#pragma once

#include <QString>

class WriteFailure {
public:
    enum class Cause { diskFull, notWritable, locked, unknown };

    // The cause an error number names; unknown for one that names none of them.
    static Cause ofError(int error);
    // Why writing `bytes` bytes to `path` failed: what `error` names, else what the file and its folder show
    // now (room left, whether a file can be made there, a lock another program holds).
    static Cause examine(const QString &path, int error = 0, qint64 bytes = 0);
    // The cause as the user's language says it, to stand inside a sentence.
    static QString text(Cause cause);
    // "Save failed: <cause>. <what was not kept>" in the user's language.
    static QString saveFailed(Cause cause, const QString &notKept);
};
