#include "print/animated_image_codec.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kGifColours = 256;
// One palette entry stays free for pixels that are more than half transparent.
constexpr int kOpaqueColours = kGifColours - 1;
constexpr int kTransparentAlpha = 128;

int appendToBuffer(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct GifCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapFreer {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

// A frame's palette and indices: its own colours when they fit, else a 6 x 7 x 6 colour cube (252 entries)
// chosen by nearest level, so photographs still come out recognisable without dithering noise.
struct IndexedFrame {
    QList<QRgb> palette;
    int transparentIndex = -1;
    QByteArray indices;
};

int cubeLevel(int channel, int levels)
{
    return int(std::lround(channel * (levels - 1) / 255.0));
}

int cubeValue(int level, int levels)
{
    return int(std::lround(level * 255.0 / (levels - 1)));
}

IndexedFrame indexFrame(const QImage &frame)
{
    const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    IndexedFrame out;
    out.indices.resize(qsizetype(w) * h);
    QHash<QRgb, int> exact;
    bool fits = true, hasTransparent = false;
    for (int y = 0; y < h && fits; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (qAlpha(line[x]) < kTransparentAlpha) {
                hasTransparent = true;
                continue;
            }
            const QRgb colour = line[x] | 0xFF000000;
            if (!exact.contains(colour)) {
                if (exact.size() == kOpaqueColours) {
                    fits = false;
                    break;
                }
                exact.insert(colour, int(exact.size()));
            }
        }
    }
    if (fits) {
        out.palette.resize(exact.size());
        for (auto it = exact.cbegin(); it != exact.cend(); ++it)
            out.palette[it.value()] = it.key();
    } else {
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 7; ++g)
                for (int b = 0; b < 6; ++b)
                    out.palette.append(qRgb(cubeValue(r, 6), cubeValue(g, 7), cubeValue(b, 6)));
    }
    if (hasTransparent || !fits) {
        out.transparentIndex = int(out.palette.size());
        out.palette.append(qRgba(0, 0, 0, 0));
    }
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        char *row = out.indices.data() + qsizetype(y) * w;
        for (int x = 0; x < w; ++x) {
            const QRgb p = line[x];
            int index;
            if (qAlpha(p) < kTransparentAlpha)
                index = out.transparentIndex;
            else if (fits)
                index = exact.value(p | 0xFF000000);
            else
                index = (cubeLevel(qRed(p), 6) * 7 + cubeLevel(qGreen(p), 7)) * 6 + cubeLevel(qBlue(p), 6);
            row[x] = char(index);
        }
    }
    return out;
}

// giflib wants a power-of-two palette.
std::unique_ptr<ColorMapObject, MapFreer> colourMap(const QList<QRgb> &palette)
{
    int size = 2;
    while (size < palette.size())
        size *= 2;
    std::vector<GifColorType> colours(size, GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                                  GifByteType(qBlue(palette[i]))};
    return std::unique_ptr<ColorMapObject, MapFreer>(GifMakeMapObject(size, colours.data()));
}

bool putLoop(GifFileType *gif, int loopCount)
{
    // A reader's 0 means "play once", which a GIF says by leaving the extension out.
    if (loopCount == 0)
        return true;
    const int loops = loopCount < 0 ? 0 : loopCount;
    const GifByteType name[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    const GifByteType count[] = {1, GifByteType(loops & 0xFF), GifByteType((loops >> 8) & 0xFF)};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof name, name) == GIF_OK
        && EGifPutExtensionBlock(gif, sizeof count, count) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool putFrame(GifFileType *gif, const AnimatedImageFrame &frame)
{
    const IndexedFrame indexed = indexFrame(frame.image);
    const int delay = std::clamp((frame.delayMs + 5) / 10, 0, 0xFFFF);
    GraphicsControlBlock control{};
    // Each frame is whole, so the one before it is cleared rather than shown through its holes.
    control.DisposalMode = DISPOSE_BACKGROUND;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = indexed.transparentIndex < 0 ? NO_TRANSPARENT_COLOR : indexed.transparentIndex;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) != GIF_OK)
        return false;
    auto map = colourMap(indexed.palette);
    const int w = frame.image.width(), h = frame.image.height();
    if (!map || EGifPutImageDesc(gif, 0, 0, w, h, false, map.get()) != GIF_OK)
        return false;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<GifPixelType *>(const_cast<char *>(indexed.indices.constData()) + qsizetype(y) * w);
        if (EGifPutLine(gif, row, w) != GIF_OK)
            return false;
    }
    return true;
}

} // namespace

std::optional<AnimatedImage> AnimatedImageCodec::decode(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    AnimatedImage out;
    QImage frame;
    while (true) {
        if (!reader.read(&frame))
            break;
        if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
            return std::nullopt;
        // Asked after the read, the reader answers for the frame just read.
        out.frames.append({frame, reader.nextImageDelay()});
        if (!reader.supportsAnimation() || !reader.canRead())
            break;
    }
    if (out.frames.isEmpty())
        return std::nullopt;
    out.loopCount = reader.loopCount();
    return out;
}

std::optional<QByteArray> AnimatedImageCodec::encode(const AnimatedImage &image)
{
    if (image.frames.isEmpty())
        return std::nullopt;
    if (image.frames.size() > 1)
        return encodeGif(image);
    const QImage &frame = image.frames.first().image;
    if (frame.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!frame.save(&buffer, "PNG"))
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> AnimatedImageCodec::encodeGif(const AnimatedImage &image)
{
    if (image.frames.isEmpty())
        return std::nullopt;
    int width = 0, height = 0;
    for (const auto &frame : image.frames) {
        if (frame.image.isNull() || frame.image.width() <= 0 || frame.image.height() <= 0
            || frame.image.width() > 0xFFFF || frame.image.height() > 0xFFFF)
            return std::nullopt;
        width = std::max(width, frame.image.width());
        height = std::max(height, frame.image.height());
    }
    QByteArray bytes;
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(EGifOpen(&bytes, appendToBuffer, &error));
    if (!gif)
        return std::nullopt;
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, nullptr) != GIF_OK || !putLoop(gif.get(), image.loopCount))
        return std::nullopt;
    for (const auto &frame : image.frames)
        if (!putFrame(gif.get(), frame))
            return std::nullopt;
    // Closing writes the trailer; the buffer is complete only after it.
    GifFileType *raw = gif.release();
    if (EGifCloseFile(raw, &error) != GIF_OK)
        return std::nullopt;
    return bytes;
}
