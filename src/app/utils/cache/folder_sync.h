// Writes that last: a file replaced whole, and a folder synced once a rename or a new file is in it.
#pragma once

#include <QByteArray>
#include <QString>

// Makes the renames and new files in the folder last through a power cut; failures are logged only.
void syncFolder(const QString &folder);

// Who besides the user may read a file written by writeWhole.
enum class FileReaders { asTheFolderSays, userOnly };

// Replaces the file's content in one step: a temporary file beside it, flushed and renamed over it, then
// the folder synced, so a process ended at any moment leaves the old or the new content. With
// FileReaders::userOnly the content is never in a file anyone else may open, the first byte included.
// False (the old content kept) when any step failed. Never creates a folder.
[[nodiscard]] bool writeWhole(const QString &path, const QByteArray &bytes,
                              FileReaders readers = FileReaders::asTheFolderSays);
