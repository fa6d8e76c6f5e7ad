// Renders a label document off screen: the print image (with its red and black layers) and the cover image.
#pragma once

#include "canvas/infinite_draw_image.h"
#include "ostrel/lv_enums.h"
#include "label_document/entity/label_template_storage.h"

#include <QFuture>

#include <optional>

class MivoraJson {
public:
    // A document can't ask for more than this: a 1 m label at 12 px/mm is 12,000 pixels long, and the
    // largest image stays within what QImage and a printer's memory take.
    static constexpr int kMaxImageSide = 20000;
    static constexpr qint64 kMaxImagePixels = 100'000'000;

    // Fresh nodes of a document: an in-memory document is copied with live nodes, a text or map is
    // read; with a serial index every node moves to it. The caller's document never changes. Empty with
    // the reason when the document can't be read.
    static LabelDocumentRead jsonToStorage(const LabelDocumentInput &document, std::optional<int> serialIndex = std::nullopt);

    // The print image: the label on opaque white filling the whole image, without the background
    // picture, at `pixelsPerMm`. A barcode that cannot print as it stands (LabelPrintCheck) is left out of it
    // and of the print images below.
    static QFuture<InfiniteDrawImageResult> toImageBackgroundColor(const LabelDocumentInput &document, double pixelsPerMm,
                                                                   DrawImageNodeKeepColor drawColor = DrawImageNodeKeepColor::all,
                                                                   std::optional<int> serialIndex = std::nullopt);
    // The same print image before encoding, for the printer, which needs pixels rather than a file.
    static QFuture<InfiniteDrawImage::Bitmap> toBitmapBackgroundColor(const LabelDocumentInput &document,
                                                                      double pixelsPerMm,
                                                                      DrawImageNodeKeepColor drawColor = DrawImageNodeKeepColor::all,
                                                                      std::optional<int> serialIndex = std::nullopt);
    // The same print image of a document the caller hands over: it paints without a copy, and its nodes are
    // spent afterwards, so nothing may use it again.
    static QFuture<InfiniteDrawImage::Bitmap> toBitmapOfOwnDocument(const LabelTemplateStoragePtr &document,
                                                                    double pixelsPerMm,
                                                                    DrawImageNodeKeepColor drawColor = DrawImageNodeKeepColor::all);
    // The same print image drawn straight onto `pixels` (a printer's dots): the picture toBitmapOfOwnDocument
    // makes at `pixelsPerMm`, with every node where that picture scaled to `pixels` would show it, but drawn
    // at the new size instead of scaled to it, so only glyph and shape edges come out otherwise. A label
    // painted only in greys comes as a Grayscale8 image, any other in full colour.
    static QFuture<InfiniteDrawImage::Bitmap> toBitmapOfOwnDocumentAt(const LabelTemplateStoragePtr &document,
                                                                      double pixelsPerMm, const QSize &pixels,
                                                                      DrawImageNodeKeepColor drawColor = DrawImageNodeKeepColor::all);
    // The size of the picture toBitmapOfOwnDocument makes at `pixelsPerMm`; empty for one it refuses to make.
    static QSize printImageSize(const LabelTemplateStorage &document, double pixelsPerMm);
    // The label as the editor shows it: its own background colour and picture, clipped to its shape and
    // the given corner radius.
    static QFuture<InfiniteDrawImageResult> toImageBackgroundImage(const LabelDocumentInput &document, double pixelsPerMm,
                                                                   double cornerRadius,
                                                                   std::optional<int> serialIndex = std::nullopt);

    // Keeps the nodes of one print layer. Red keeps what is exactly opaque red; black keeps every other
    // colour, so content of a third colour still prints rather than vanishing from both layers. Tables
    // stay in both layers; the cell texts and border sides of the other layer turn transparent in place.
    static QList<LabelNodePtr> keepColor(const QList<LabelNodePtr> &nodes, DrawImageNodeKeepColor drawColor);
};
