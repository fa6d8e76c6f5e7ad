// The application's folders and stores for a test program: one temporary data root per process,
// initialised on first use and removed when the process ends.
#pragma once

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"

#include <QTemporaryDir>

namespace app_test {

// The data root holding the support folder (and "tmp" for the temporary folder).
inline QString dataRoot()
{
    static QTemporaryDir root;
    if (!CacheHelper::isInitialized())
        CacheHelper::initUnder(root.path());
    return root.path();
}

// The application's stores, database and secrets opened once for each `Fixture` in a temporary root of its
// own, the secrets kept in memory.
template <class Fixture>
void openStores()
{
    static QTemporaryDir root;
    static const bool opened = [] {
        CacheUtil::init(root.path(), std::make_unique<MemoryCredentialStore>());
        return true;
    }();
    (void)opened;
}

} // namespace app_test
