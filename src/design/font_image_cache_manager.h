// The disk cache of font preview pictures shown by the font-family menu.
#pragma once

#include "design/image_cache_manager.h"

class FontImageCacheManager {
public:
    static constexpr qint64 kStalePeriodSeconds = 62208000; // 720 days
    static constexpr int kMaxObjects = 20000;

    // The one process-wide cache, made at first use.
    static ImageCacheManager &instance();
};
