// Packs an image into the printers' 1-bit bitmap (1 = black, MSB first, whole bytes per row), maybe zlib'd.
#pragma once

#include "nubo/imageb_processer.h"

namespace nubo {

class Pbita : public ImagebProcesser {
public:
    static constexpr int defaultThreshold = 190;

    // kind is "tspl", "esc" or "cpcl"; uncompressed TSPL bitmaps are inverted (0 = black).
    Pbita(const QString &kind, std::optional<int> threshold, bool compress)
        : m_kind(kind), m_threshold(threshold), m_compress(compress)
    {
    }

    ProcessedResult process(const ProcessInput &input) const override;

    // A pixel is black when the mean of its red, green and blue, laid over white, is below the threshold.
    static QByteArray pack(const QImage &image, int threshold);
    // The standard zlib format (header, deflate data, Adler-32) at the default level.
    static QByteArray compressZlib(const QByteArray &bytes);

private:
    QString m_kind;
    std::optional<int> m_threshold;
    bool m_compress;
};

} // namespace nubo
