#include "app/utils/cache/write_failure.h"

#include "app/utils/locale_text_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Room a write needs besides its bytes: a file system with less is as good as full.
constexpr qint64 kSpareBytes = 4096;

// The folder the file is in, or its nearest existing parent when the folder is not there yet.
QString folderOf(const QString &path)
{
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder.setFile(folder.absolutePath());
    return folder.absoluteFilePath();
}

bool lockedByAnother(const QByteArray &file)
{
    const int fd = ::open(file.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    // A lock of another open file (another program, or another writer of ours) refuses this one.
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EAGAIN);
    struct flock record {};
    record.l_type = F_WRLCK;
    record.l_whence = SEEK_SET;
    if (!locked && ::fcntl(fd, F_GETLK, &record) == 0 && record.l_type != F_UNLCK)
        locked = true;
    ::close(fd);
    return locked;
}

} // namespace

WriteFailure::Cause WriteFailure::ofError(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: // no room for a file this size, on this disk or under this system's limit
        return Cause::diskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return Cause::notWritable;
    case EAGAIN:
    case EBUSY:
    case ETXTBSY:
        return Cause::locked;
    default:
        return Cause::unknown;
    }
}

WriteFailure::Cause WriteFailure::examine(const QString &path, int error, qint64 bytes)
{
    if (const Cause named = ofError(error); named != Cause::unknown)
        return named;
    const QString folder = folderOf(path);
    const QByteArray folderName = QFile::encodeName(folder);
    struct statvfs room {};
    if (::statvfs(folderName.constData(), &room) == 0
        && qint64(room.f_bavail) * qint64(room.f_frsize) < std::max<qint64>(bytes, 0) + kSpareBytes)
        return Cause::diskFull;
    const QByteArray file = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (QFileInfo::exists(path) && lockedByAnother(file))
        return Cause::locked;
    // Whether a file can be made beside it, as every write of ours does before it replaces the old one.
    QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".write-check-XXXXXX")));
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0) {
        const Cause made = ofError(errno);
        return made == Cause::unknown ? Cause::notWritable : made;
    }
    const bool takesAByte = ::write(fd, "x", 1) == 1;
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (!takesAByte)
        return ofError(writeError);
    if (QFileInfo::exists(path) && ::access(file.constData(), W_OK) != 0)
        return ofError(errno);
    return Cause::unknown;
}

QString WriteFailure::text(Cause cause)
{
    switch (cause) {
    case Cause::diskFull:
        return LocaleTextUtil::text("failure_write_disk_full");
    case Cause::notWritable:
        return LocaleTextUtil::text("failure_write_not_writable");
    case Cause::locked:
        return LocaleTextUtil::text("failure_write_locked");
    case Cause::unknown:
        break;
    }
    return LocaleTextUtil::text("failure_write_unknown");
}

QString WriteFailure::saveFailed(Cause cause, const QString &notKept)
{
    return LocaleTextUtil::text("failure_save_because").arg(text(cause), notKept);
}
