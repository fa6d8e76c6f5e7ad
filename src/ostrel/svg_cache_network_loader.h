// An SVG document by its address, read through the SVG disk cache.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QUrl>

class SvgCacheManager;

class SvgCacheNetworkLoader {
public:
    // The program-wide cache unless another is given.
    explicit SvgCacheNetworkLoader(QUrl url, SvgCacheManager *cache = nullptr);

    // The cached document, else downloaded into the cache first; ends without a result when it cannot be had.
    QFuture<QByteArray> prepareMessage() const;

    const QUrl url;

private:
    SvgCacheManager *cache_;
};
