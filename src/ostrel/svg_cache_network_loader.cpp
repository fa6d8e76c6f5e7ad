#include "ostrel/svg_cache_network_loader.h"

#include "ostrel/svg_cache_manager.h"

SvgCacheNetworkLoader::SvgCacheNetworkLoader(QUrl url, SvgCacheManager *cache)
    : url(std::move(url)), cache_(cache ? cache : &SvgCacheManager::instance())
{
}

QFuture<QByteArray> SvgCacheNetworkLoader::prepareMessage() const
{
    return cache_->fetch(url);
}
