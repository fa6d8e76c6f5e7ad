// The kit's cache of downloaded raster images: the shared download cache under the kit's settings.
#pragma once

#include "ostrel/download_cache_manager.h"

class ImageCacheManager : public DownloadCacheManager {
    Q_OBJECT
public:
    using DownloadCacheManager::DownloadCacheManager;

    // The cache raster images use when no manager is given: "libCachedImageData", 30 days, 200 objects.
    static ImageCacheManager &defaultManager();
};
