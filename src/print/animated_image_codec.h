// Every frame of an encoded image, upright as its metadata asks, and the way back to bytes: PNG for one
// frame, an animated GIF (giflib; Qt writes no GIF) for several.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

struct AnimatedImageFrame {
    QImage image;
    // How long the frame shows, in milliseconds.
    int delayMs = 0;
};

struct AnimatedImage {
    QList<AnimatedImageFrame> frames;
    // As QImageReader reports it: -1 repeats for ever, 0 plays once.
    int loopCount = -1;
};

class AnimatedImageCodec {
public:
    // None when the bytes do not decode or a frame has no pixels.
    static std::optional<AnimatedImage> decode(const QByteArray &data);
    // None when a frame has no pixels or the encoder fails.
    static std::optional<QByteArray> encode(const AnimatedImage &image);
    static std::optional<QByteArray> encodeGif(const AnimatedImage &image);
};
