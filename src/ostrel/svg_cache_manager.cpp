#include "ostrel/svg_cache_manager.h"

#include <QCoreApplication>

SvgCacheManager::SvgCacheManager(const QString &rootFolder, QObject *parent)
    : DownloadCacheManager({QString::fromLatin1(cacheKey), stalePeriodSeconds, maxObjects}, rootFolder, parent)
{
}

namespace {

QString &rootFolder()
{
    static QString folder;
    return folder;
}

} // namespace

void SvgCacheManager::setRootFolder(const QString &folder)
{
    rootFolder() = folder;
}

SvgCacheManager &SvgCacheManager::instance()
{
    static SvgCacheManager *manager = new SvgCacheManager(rootFolder(), QCoreApplication::instance());
    return *manager;
}
