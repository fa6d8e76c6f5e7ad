// Helpers for the printer command tests: a recording device, tiny bitmaps, hex bytes, a zlib reader.
#pragma once

#include "nubo/connected_device.h"
#include "support/png_bytes.h"

#include <QFuture>
#include <QImage>
#include <QPromise>
#include <QStringList>

#include <stdexcept>
#include <zlib.h>

namespace nubotest {

// Records every write; can fail a chosen write, hold writes open until the test completes them,
// and push replies to whoever reads.
class RecordingDevice : public nubo::ConnectedDevice {
public:
    QList<QByteArray> writes;
    int failAtWrite = -1;  // index of the write that fails
    bool holdWrites = false;
    QList<std::shared_ptr<QPromise<void>>> pending;
    std::shared_ptr<nubo::ReplyStream> replies = std::make_shared<nubo::ReplyStream>();

    QFuture<void> write(const QByteArray &bytes) override
    {
        writes.append(bytes);
        if (writes.size() - 1 == failAtWrite)
            return QtFuture::makeExceptionalFuture(std::make_exception_ptr(std::runtime_error("link lost")));
        if (!holdWrites)
            return QtFuture::makeReadyFuture();
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        pending.append(promise);
        return promise->future();
    }
    std::shared_ptr<nubo::ReplyStream> read() override { return replies; }
    QFuture<void> disconnect() override { return QtFuture::makeReadyFuture(); }

    void completeNext()
    {
        auto promise = pending.takeFirst();
        promise->finish();
    }
    void inject(const QByteArray &bytes) { emit replies->received(bytes); }
};

// "0D 0A 7F" -> bytes.
inline QByteArray hexBytes(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

// Rows of '#' (black) and '.' (white) as an opaque image.
inline QImage bitmapOf(const QStringList &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x] == QLatin1Char('#') ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return image;
}

// Inflates with zlib's own reader; windowBits 15 reads the zlib format and checks the Adler-32
// trailer, -15 reads bare deflate data (the trailer after it is left unread).
inline QByteArray inflateBytes(const QByteArray &data, int windowBits = 15)
{
    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK)
        throw std::runtime_error("inflateInit2");
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char chunk[4096];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("not a complete zlib stream");
    return out;
}

} // namespace nubotest
