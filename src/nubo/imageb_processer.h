// Interface of the image processors: encoded image bytes in, processed bytes with the image size out.
#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace nubo {

struct ProcessInput {
    QByteArray bytes;
    QImage image;
};

struct ProcessedImage {
    QByteArray bytes;
    int width = 0;
    int height = 0;
};

// None when the input could not be decoded.
using ProcessedResult = std::optional<ProcessedImage>;

class ImagebProcesser {
public:
    virtual ~ImagebProcesser() = default;

    // Decodes by content (PNG, JPEG, ...); undecodable bytes give no image.
    ProcessedResult processWithBytes(const QByteArray &bytes) const;
    // A null image gives none.
    ProcessedResult processWithImage(const QImage &image) const;
    virtual ProcessedResult process(const ProcessInput &input) const = 0;

    static QByteArray encodePng(const QImage &image);
};

} // namespace nubo
