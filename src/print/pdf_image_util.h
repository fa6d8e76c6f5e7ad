// Operations on page images for PDF labels; the printing road and the template screens share mirror,
// rotate, threshold and atkinson. The page pipeline (dealPage, labelImage) works on images from end to end;
// the byte forms decode once, run the image form and encode once, for callers that keep PNG.
// None means the step failed.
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
    static QImage threshold(QImage image, double value);
    // Alpha times value / 255; 255 gives back the very bytes.
    static Bytes opacity(const QByteArray &data, double value);
    // Mean grey, then Atkinson error diffusion. Callers run it off the UI thread.
    static Bytes atkinson(const QByteArray &data);
    static std::optional<QImage> atkinson(const QImage &image);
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
    static std::optional<QImage> resize(const QImage &image, double height, double ratio, double width);
    static Bytes createPdfMixImage(const PdfImageUtilBean &bean);
    // The mark drawn onto the page where it lay in the frame on screen; none for a frame or mark of no size.
    static std::optional<QImage> createPdfMixImage(const QImage &page, const QImage &mark, const PdfImageUtilBean &place);

    // One page's processing, the same for the PDF page's preview and for every print: cut to its content
    // (paper_ai), the water mark drawn in when one is given, then black and white or dithered as the
    // settings say.
    static std::optional<QImage> dealPage(const QImage &page, const HomePdfSettingBean &setting,
                                          const std::optional<QImage> &mark = std::nullopt);
    // dealPage from and to PNG, encoded the way the last step has always stored it; the very bytes when the
    // settings ask for no step.
    static Bytes dealPageData(const QByteArray &page, const HomePdfSettingBean &setting);
    // A processed page as the record keeps it: dithered pages as the dithering encodes them, others as
    // covertImage does.
    static QByteArray dealtBytes(const QImage &dealt, const HomePdfSettingBean &setting);
    // The processed page fitted to the label's pixels at labelPixelsPerMm.
    static std::optional<QImage> labelImage(const QImage &dealt, const HomePdfSettingBean &setting);
    // Where the settings' water mark goes in a page of the frame shown on screen.
    static PdfImageUtilBean markPlace(const HomePdfSettingBean &setting);
    // The final label bitmap of one page, reusing and filling the record's caches.
    static Bytes print_pdf_dealImageData(HomePdfDetailBean &bean, const HomePdfSettingBean &setting,
                                         bool needResize = true);

    // The content blocks between white gutters, without cutting; none for a missing, undecodable or blank page.
    static std::optional<PdfImageUtilSquareArg> aiSplitOffsets(const PdfImageAiSplitArg &arg);
    static std::optional<PdfImageUtilSquareArg> aiSplitOffsetsOf(const QImage &page, double spaceX, double spaceY);
    // One piece per block, in the blocks' order.
    static std::optional<QList<QByteArray>> aiSplit(const PdfImageAiSplitArg &arg);
    // The same pieces as images, for a page already in hand.
    static QList<QImage> aiSplitPieces(const QImage &page, double spaceX, double spaceY);

    static constexpr double labelPixelsPerMm = 12;
    // The largest page image the road makes or reads, in pixels: the renderer refuses a larger page and
    // the decoder reads anything up to it, whatever Qt's own allocation limit.
    static constexpr qint64 kMaxPagePixels = 100'000'000;
};
