// The program-wide disk cache of downloaded SVG documents.
#pragma once

#include "ostrel/download_cache_manager.h"

class SvgCacheManager : public DownloadCacheManager {
    Q_OBJECT
public:
    static constexpr const char *cacheKey = "libCachedSvgData";
    static constexpr qint64 stalePeriodSeconds = 12'960'000; // 150 days
    static constexpr int maxObjects = 500;

    // A cache with these settings under rootFolder (the temporary folder when empty).
    explicit SvgCacheManager(const QString &rootFolder = {}, QObject *parent = nullptr);

    // The one instance, made at first use, under the folder last given here (the temporary folder when
    // none was): the application gives its cache folder before anything is drawn.
    static SvgCacheManager &instance();
    static void setRootFolder(const QString &rootFolder);
};
