// Whether a folder is safe to keep private things in: nobody else can create, remove or replace its entries.
#pragma once

#include <QString>

#include <sys/types.h>

namespace PrivateFolder {

// A real folder (no link), owned by `user`, that neither its group nor others may write in.
bool isPrivate(const QString &path, uid_t user);

} // namespace PrivateFolder
