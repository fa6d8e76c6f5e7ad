// Pictures the user turns into label material: decoding, bounding to 300 x 300 before an upload, and
// making a white background transparent.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>

#include <optional>

enum class ImageReduceFormat { png = 0, jpg = 1 };

// What the reduction worker is handed; everything by value, so the worker shares nothing with the UI.
struct ImageReduceMessage {
    QByteArray imageBytes;
    int maxSize = 300;
    qint64 maxByte = 10000000;
    int quality = 96;
    QImage imgImage;
    ImageReduceFormat format = ImageReduceFormat::png;
    Qt::TransformationMode interpolation = Qt::SmoothTransformation; // area averaging when shrinking
};

class ImageUtils {
public:
    static constexpr int reduceMaxSize = 300;
    static constexpr qint64 reduceMaxByte = 10000000;
    static constexpr int reduceQuality = 96;
    static constexpr int jpegQualityStep = 2;
    static constexpr float cutoutThreshold = 0.7f;

    // The first frame; the future fails with the decoder's reason when the bytes are no picture.
    static QFuture<QImage> loadImage(const QByteArray &bytes);

    // PNG bytes bounded to 300 x 300, or the bytes given when they are within the bounds or no picture.
    // Only the resize and encoding run on a worker.
    static QFuture<QByteArray> copyReduce(const QByteArray &bytes);
    // The reduction itself, on the worker: sides cut to whole pixels, resized and encoded; JPEG output is
    // encoded again at lower quality until it fits the byte bound or the quality is at its lowest.
    static QByteArray _imageCopyReduce(const ImageReduceMessage &message);

    // PNG bytes of the picture with its near-white pixels transparent; none when the picture cannot be
    // decoded, the cut-out program cannot be loaded or the encoding fails.
    static QFuture<std::optional<QByteArray>> cutoutPictures2(const QByteArray &bytes);
};
