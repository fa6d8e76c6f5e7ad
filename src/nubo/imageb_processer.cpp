/*
 * Entry points that refuse a null image with none before calling the virtual process, so the
 * processors reached through them get a real picture.
 */
#include "nubo/imageb_processer.h"

#include <QBuffer>

namespace nubo {

ProcessedResult ImagebProcesser::processWithBytes(const QByteArray &bytes) const
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    return process(ProcessInput{bytes, image});
}

ProcessedResult ImagebProcesser::processWithImage(const QImage &image) const
{
    if (image.isNull())
        return std::nullopt;
    // No encoded source exists here, so the processor gets empty bytes.
    return process(ProcessInput{{}, image});
}

QByteArray ImagebProcesser::encodePng(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace nubo
