/*
 * Hands out one heap-made cache that is not deleted here, so no static destructor ends it at exit.
 */
#include "design/font_image_cache_manager.h"

ImageCacheManager &FontImageCacheManager::instance()
{
    static ImageCacheManager *manager =
        new ImageCacheManager({QStringLiteral("font_image_cache"), kStalePeriodSeconds, kMaxObjects});
    return *manager;
}
