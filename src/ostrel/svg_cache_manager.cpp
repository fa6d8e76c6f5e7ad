#include "ostrel/svg_cache_manager.h"

#include <QCoreApplication>

SvgCacheManager::SvgCacheManager(const QString &rootFolder, QObject *parent)
    : DownloadCacheManager({QString::fromLatin1(cacheKey), stalePeriodSeconds, maxObjects}, rootFolder, parent)
{
}

SvgCacheManager &SvgCacheManager::instance()
{
    static SvgCacheManager *manager = new SvgCacheManager({}, QCoreApplication::instance());
    return *manager;
}
