/*
 * Decodes pictures, shrinks them to the size bounds and runs the cut-out shader over them.
 * copyReduce decides on the calling thread whether there is anything to do, then hands the image
 * and its bytes to _imageCopyReduce on a worker. cutoutPictures2 chains decoding, shader and PNG
 * encoding, and turns any failure on the way into an empty answer. No state is kept between calls.
 */
#include "app/utils/image_utils.h"

#include "async/failure_text.h"
#include "async/handed_back.h"
#include "ostrel/label_shaders_binding.h"
#include "ostrel/label_utils.h"

#include <QBuffer>
#include <QImageReader>

#include <cmath>
#include <stdexcept>

namespace {

// Gives empty bytes when the encoder fails, which cutoutPictures2 checks for. The quality -1 is
// Qt's default setting.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format, quality))
        return {};
    return bytes;
}

} // namespace

QFuture<QImage> ImageUtils::loadImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    // The reason is carried as an exception in the future, so a chained step is skipped and
    // onFailed receives it.
    if (image.isNull())
        return QtFuture::makeExceptionalFuture<QImage>(std::make_exception_ptr(
            std::runtime_error(QStringLiteral("picture cannot be decoded: %1").arg(reader.errorString()).toStdString())));
    return QtFuture::makeReadyFuture(image);
}

QFuture<QByteArray> ImageUtils::copyReduce(const QByteArray &bytes)
{
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return QtFuture::makeReadyFuture(bytes);
    // All three bounds are inclusive: a picture of exactly 300 x 300 is handed back untouched,
    // without a worker.
    if (image.width() <= reduceMaxSize && image.height() <= reduceMaxSize && bytes.size() <= reduceMaxByte)
        return QtFuture::makeReadyFuture(bytes);
    ImageReduceMessage message;
    message.imageBytes = bytes;
    message.imgImage = image;
    // Handed back: the callers continue the copy on their own thread.
    return runHandedBack([message] { return _imageCopyReduce(message); });
}

QByteArray ImageUtils::_imageCopyReduce(const ImageReduceMessage &message)
{
    const QImage &image = message.imgImage;
    if (image.isNull())
        return message.imageBytes;
    QImage output = image;
    QByteArray bytes = message.imageBytes;
    // The message's format decides the output. copyReduce leaves it at PNG, so the JPEG steps run
    // only for a message that asks for them.
    const bool jpg = message.format == ImageReduceFormat::jpg;
    if (image.width() > message.maxSize || image.height() > message.maxSize) {
        const QSizeF target = LabelUtils::sizeZoom(QSizeF(image.size()), QSizeF(message.maxSize, message.maxSize));
        // A very thin picture keeps at least one pixel across.
        const QSize whole(qMax(1, int(std::floor(target.width()))), qMax(1, int(std::floor(target.height()))));
        output = image.scaled(whole, Qt::IgnoreAspectRatio, message.interpolation);
        bytes = jpg ? encoded(output, "JPEG", message.quality) : encoded(output, "PNG");
    }
    // The steps below lower the JPEG quality, so PNG bytes leave here.
    if (!jpg)
        return bytes;
    // From 96 the first new encoding is at 94, then 92 and so on down to 0, where the loop ends
    // even if the bytes are still too many. The floor at 0 matters for odd values: 1 - 2 would
    // give -1, which means default quality. Each round encodes the resized image, not the last
    // JPEG, so losses do not add up.
    for (int quality = message.quality; bytes.size() > message.maxByte && quality > 0;) {
        quality = qMax(0, quality - jpegQualityStep);
        bytes = encoded(output, "JPEG", quality);
    }
    return bytes;
}

QFuture<std::optional<QByteArray>> ImageUtils::cutoutPictures2(const QByteArray &bytes)
{
    using Answer = std::optional<QByteArray>;
    // The future from loadImage is already finished, so the shader runs on the calling thread
    // before this method returns.
    return loadImage(bytes)
        .then([](const QImage &image) -> Answer {
            const std::shared_ptr<const FragmentProgram> program =
                LabelShadersBinding::instance().loadFragmentProgram(
                    QLatin1String(LabelShadersBinding::whiteToTransparentFilter));
            if (!program)
                return std::nullopt;
            FragmentShader shader(program);
            // The indices must match the order of the shader's uniforms: width, height, then
            // threshold. Samplers are counted separately, from 0.
            shader.setFloat(0, float(image.width()));
            shader.setFloat(1, float(image.height()));
            shader.setFloat(2, cutoutThreshold);
            shader.setImageSampler(0, image);
            const QImage rendered = shader.render(image.size());
            // If the shader renders nothing, the decoded picture is encoded unchanged.
            const QByteArray png = encoded(rendered.isNull() ? image : rendered, "PNG");
            return png.isEmpty() ? Answer() : Answer(png);
        })
        .onFailed([]() -> Answer {
            qWarning("Cut-out skipped: %s", qUtf8Printable(failureText()));
            return std::nullopt;
        });
}
