/*
 * Gives raster images one default cache, not deleted here, so references to it stay good until the
 * process ends.
 */
#include "design/image_cache_manager.h"

namespace image_cache_detail {
// The product is 2592000 seconds; LL makes it 64-bit throughout.
constexpr qint64 kDefaultStaleSeconds = 30LL * 24 * 60 * 60;
constexpr int kDefaultMaxObjects = 200;
} // namespace image_cache_detail

ImageCacheManager &ImageCacheManager::defaultManager()
{
    static ImageCacheManager *manager = new ImageCacheManager(
        {QStringLiteral("libCachedImageData"), image_cache_detail::kDefaultStaleSeconds,
         image_cache_detail::kDefaultMaxObjects});
    return *manager;
}
