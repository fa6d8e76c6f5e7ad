// The application's folders and stores for a test program: one temporary data root per process,
// initialised on first use and removed when the process ends.
#pragma once

#include "app/utils/cache/cache_helper.h"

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

} // namespace app_test
