// A rename or a new file is on the disk only once its folder is: what a store's write ends with.
#pragma once

#include <QString>

// Makes the renames and new files in the folder last through a power cut; failures are logged only.
void syncFolder(const QString &folder);
