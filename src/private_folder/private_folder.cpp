/*
 * Answers from one lstat, so a link fails as itself and an empty or missing path gives false too.
 */
#include "private_folder/private_folder.h"

#include <QFile>

#include <sys/stat.h>

namespace PrivateFolder {

bool isPrivate(const QString &path, uid_t user)
{
    struct stat status {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace PrivateFolder
