#include "app/utils/cache/folder_sync.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcFolderSync, "tagwell.cache")

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        qCWarning(lcFolderSync) << "could not sync the folder" << folder;
    if (fd >= 0)
        ::close(fd);
}

bool writeWhole(const QString &path, const QByteArray &bytes, FileReaders readers)
{
    QSaveFile file(path);
    // Unbuffered, so that a write the disk cuts short (full, or past the file-size limit) is seen as short
    // here: Qt 6.4 commits a buffered file whose final flush fell short, which replaced a small store with
    // its first part.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Held while this process lives: a start that clears the temporary files killed writers left beside
    // their stores leaves this one alone.
    if (file.handle() >= 0)
        (void)::flock(file.handle(), LOCK_EX | LOCK_NB);
    // Before the first byte. The temporary file has no name anyone could open it by until it is committed
    // (on a file system without unnamed files it has one, empty, for the moment until this change).
    if (readers == FileReaders::userOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting(); // the temporary file goes; the old content stays
        return false;
    }
    if (!file.commit())
        return false;
    // The new content is in the file, but its name points at it only once the folder is on the disk too.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}
