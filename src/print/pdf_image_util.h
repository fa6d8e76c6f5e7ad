// Operations on encoded page images for PDF labels; the printing road and the template screens share
// mirror, rotate, threshold and atkinson. Outputs are PNG; none means the step failed.
#pragma once

#include "print/home_pdf_bean.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

class PdfImageUtil {
public:
    using Bytes = std::optional<QByteArray>;

    static QByteArray covertImage(const QImage &image);
    // Left-right, or top-bottom when vertical.
    static Bytes mirror(const QByteArray &data, bool vertical);
    static QImage mirror(const QImage &image, bool vertical);
    // Clockwise; the canvas grows to hold the turned image.
    static Bytes rotate(const QByteArray &data, int degrees);
    static QImage rotate(const QImage &image, int degrees);
    // Black below value / 255 of Rec. 709 luminance (0.2126 R + 0.7152 G + 0.0722 B), white otherwise;
    // alpha is kept.
    static Bytes threshold(const QByteArray &data, double value);
    // Alpha times value / 255; 255 gives back the very bytes.
    static Bytes opacity(const QByteArray &data, double value);
    // Mean grey, then Atkinson error diffusion. Callers run it off the UI thread.
    static Bytes atkinson(const QByteArray &data);
    // None when the bytes do not decode or declare more than kMaxPagePixels.
    static std::optional<QImage> uiImageFromData(const QByteArray &data);
    // The page cut to its content plus a 10-pixel margin; a blank page leaves its 9 x 9 top-left corner.
    static QImage realContentImage(const QImage &image);
    static Bytes cropWhite(const QByteArray &data);
    // (0, 0) when the bytes do not decode.
    static QSize imageSize(const QByteArray &data);
    static Bytes textImage(const QString &text);
    // Pieces column by column, each top to bottom.
    static std::optional<QList<QByteArray>> split(const PdfImageArg &arg);
    // The crop editor's result applied to other bytes; they come back unchanged when nothing applies.
    static QByteArray editorCrop(const PdfImageCropArg &arg);
    // Fitted with nearest-neighbour sampling and centred on white at floor(mm x ratio) pixels.
    static Bytes resize(const QByteArray &data, double height, double ratio, double width);
    static Bytes createPdfMixImage(const PdfImageUtilBean &bean);
    // The final label bitmap of one page, reusing and filling the record's caches.
    static Bytes print_pdf_dealImageData(HomePdfDetailBean &bean, const HomePdfSettingBean &setting,
                                         bool needResize = true);

    // The content blocks between white gutters, without cutting; none for a missing, undecodable or blank page.
    static std::optional<PdfImageUtilSquareArg> aiSplitOffsets(const PdfImageAiSplitArg &arg);
    // One piece per block, in the blocks' order.
    static std::optional<QList<QByteArray>> aiSplit(const PdfImageAiSplitArg &arg);

    static constexpr double labelPixelsPerMm = 12;
    // The largest page image the road makes or reads, in pixels: the renderer refuses a larger page and
    // the decoder reads anything up to it, whatever Qt's own allocation limit.
    static constexpr qint64 kMaxPagePixels = 100'000'000;
};
