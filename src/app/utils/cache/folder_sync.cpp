#include "app/utils/cache/folder_sync.h"

#include <QFile>
#include <QLoggingCategory>

#include <fcntl.h>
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
