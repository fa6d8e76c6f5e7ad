#include "label_document/mivora_json.h"

#include "label_document/label_print_check.h"
#include "ostrel/barcode_node.h"
#include "ostrel/lv_image.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/path_node.h"
#include "ostrel/text_node.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace mivora_json_detail {

constexpr QRgb printRed = 0xFFFF0000;

bool inRedLayer(const QColor &color)
{
    return color.rgba() == printRed;
}

// A table stays in both layers; only its cell texts and border sides of the other layer's colour go
// transparent, so that (as for other nodes) nothing of a third colour is lost from both layers.
void keepTableColor(LvTableNode &table, bool red)
{
    for (LvTableRowData &row : table.rowDataSource)
        for (LvTableRowChildData &cell : row.children)
            if (inRedLayer(cell.textColor) != red)
                cell.textColor = Qt::transparent;
    for (auto *lines : {&table.horizontalBorderRows, &table.verticalBorderRows})
        for (LvTableBorderLine &line : *lines)
            for (LvTableBorderSide &side : line)
                if (inRedLayer(side.color) != red)
                    side.color = Qt::transparent;
}

QFuture<InfiniteDrawImage::Bitmap> failedBitmap(const QString &error)
{
    return QtFuture::makeReadyFuture(InfiniteDrawImage::Bitmap{QImage(), {error}});
}

InfiniteDrawImageResult encoded(const InfiniteDrawImage::Bitmap &bitmap)
{
    return InfiniteDrawImageResult{InfiniteDrawImage::encodePng(bitmap.image), bitmap.failures};
}

QFuture<InfiniteDrawImageResult> failed(const QString &error)
{
    return QtFuture::makeReadyFuture(InfiniteDrawImageResult{std::nullopt, {error}});
}

// The whole pixels of the document's picture at pixelsPerMm; empty, with the reason, when it cannot be made.
QSize pictureSize(const LabelTemplateSchema &schema, double pixelsPerMm, QString *refusal)
{
    // Measured in reals first: a document's size is its own to choose, and a huge one must not wrap round
    // when it becomes whole pixels.
    const QSizeF exact = schema.size * (pixelsPerMm / schema.scale);
    const double width = std::ceil(exact.width()), height = std::ceil(exact.height());
    if (!(schema.scale > 0) || !(pixelsPerMm > 0) || !(width >= 1 && width <= MivoraJson::kMaxImageSide)
        || !(height >= 1 && height <= MivoraJson::kMaxImageSide) || width * height > double(MivoraJson::kMaxImagePixels)) {
        if (refusal)
            *refusal = QStringLiteral("the label cannot be rendered at %1 px/mm: it would be %2 x %3 pixels")
                           .arg(pixelsPerMm)
                           .arg(QString::number(width, 'f', 0), QString::number(height, 'f', 0));
        return {};
    }
    return {int(width), int(height)};
}

bool isGrey(const QColor &colour)
{
    return colour.red() == colour.green() && colour.green() == colour.blue();
}

// Whether every colour the nodes paint with is a grey. Such a label is drawn as one grey channel, the only
// thing the printer's threshold reads, in a quarter of the bytes of full colour. The threshold takes the
// mean of red, green and blue, which a grey image of a coloured node would not keep (yellow's mean is dark,
// its grey level light), so any other colour, and any kind whose colours are not all known here, is
// drawn in full colour.
bool paintsInGreys(const QList<LabelNodePtr> &nodes)
{
    return std::all_of(nodes.cbegin(), nodes.cend(), [](const LabelNodePtr &node) {
        if (!isGrey(node->color()))
            return false;
        if (const auto *text = dynamic_cast<const TextNode *>(node.get()))
            return isGrey(text->textColor) && isGrey(text->backgroundColor) && isGrey(text->decorationColor) &&
                   isGrey(text->reverseTextColor) && isGrey(text->reverseBackgroundColor) &&
                   isGrey(text->reverseDecorationColor);
        if (const auto *barcode = dynamic_cast<const BarcodeNode *>(node.get()))
            return isGrey(barcode->backgroundColor);
        return dynamic_cast<const PathNode *>(node.get()) != nullptr;
    });
}

// The nodes a print draws: a barcode that cannot print as it stands (its content refused by its symbology, or
// longer than its type allows) is left out, so that a label printed anyway goes without it rather than with the
// editor's error badge in its place. Such a barcode was refused by the check before the print; the other
// barcodes are drawn here once, for this and for the picture.
QList<LabelNodePtr> printedNodes(const QList<LabelNodePtr> &nodes)
{
    QList<LabelNodePtr> printed;
    printed.reserve(nodes.size());
    for (const LabelNodePtr &node : nodes) {
        if (auto *barcode = dynamic_cast<BarcodeNode *>(node.get())) {
            if (!LabelPrintCheck::lengthRefusal(*barcode).isEmpty())
                continue;
            barcode->init();
            if (barcode->refusedContent())
                continue;
        }
        printed << node;
    }
    return printed;
}

// Drawn at pixelsPerMm, or with `pixels` given onto exactly those pixels, stretched as the picture at
// pixelsPerMm scaled to them would be. A print draws only what prints (printedNodes); a cover draws every node.
QFuture<InfiniteDrawImage::Bitmap> renderBitmap(const LabelTemplateStoragePtr &storage, std::optional<QColor> background,
                                                bool backgroundRectangle, std::optional<QImage> picture,
                                                double pixelsPerMm, double cornerRadius, DrawImageNodeKeepColor drawColor,
                                                bool printing, const QSize &pixels = {})
{
    const LabelTemplateSchema &schema = storage->schema();
    QString refusal;
    const QSize natural = pictureSize(schema, pixelsPerMm, &refusal);
    if (natural.isEmpty())
        return failedBitmap(refusal);
    if (!pixels.isEmpty() && (pixels.width() > MivoraJson::kMaxImageSide || pixels.height() > MivoraJson::kMaxImageSide))
        return failedBitmap(QStringLiteral("the label cannot be drawn at %1 x %2 pixels").arg(pixels.width()).arg(pixels.height()));
    const QList<LabelNodePtr> read = storage->labelNodes();
    const QList<LabelNodePtr> kept = MivoraJson::keepColor(printing ? printedNodes(read) : read, drawColor);
    if (background && background->alpha() == 0)
        background.reset();
    const QList<NodePtr> nodes(kept.begin(), kept.end());
    const double ratio = pixelsPerMm / schema.scale;
    QFuture<InfiniteDrawImage::Bitmap> drawn =
        pixels.isEmpty()
            ? InfiniteDrawImage::toBitmap(background, backgroundRectangle, std::move(picture), schema.circular, nodes,
                                          schema.quarterTurns, ratio, cornerRadius, schema.size)
            : InfiniteDrawImage::toBitmapSized(background, backgroundRectangle, schema.circular, nodes,
                                               ratio * pixels.width() / natural.width(),
                                               ratio * pixels.height() / natural.height(), cornerRadius, schema.size,
                                               pixels,
                                               paintsInGreys(kept) ? QImage::Format_Grayscale8
                                                                   : QImage::Format_ARGB32_Premultiplied);
    return drawn.then([read](const InfiniteDrawImage::Bitmap &bitmap) {
        for (const LabelNodePtr &node : read)
            node->dispose();
        return bitmap;
    });
}

QFuture<InfiniteDrawImageResult> render(const LabelTemplateStoragePtr &storage, std::optional<QColor> background,
                                        bool backgroundRectangle, std::optional<QImage> picture, double pixelsPerMm,
                                        double cornerRadius, DrawImageNodeKeepColor drawColor)
{
    return renderBitmap(storage, background, backgroundRectangle, std::move(picture), pixelsPerMm, cornerRadius,
                        drawColor, false)
        .then(encoded);
}

} // namespace mivora_json_detail

LabelDocumentRead MivoraJson::jsonToStorage(const LabelDocumentInput &document, std::optional<int> serialIndex)
{
    LabelDocumentRead read;
    if (const auto *storage = std::get_if<LabelTemplateStoragePtr>(&document)) {
        if (!*storage)
            return {nullptr, QStringLiteral("no document"), {}};
        read.storage = (*storage)->copy(false);
    } else {
        read = LabelTemplateStorage::read(document);
        if (!read)
            return read;
        // A label printed at a size the document never meant would waste the stock: only reading goes on.
        if (!read.refused.isEmpty())
            return {nullptr, read.refused.join(QLatin1String("; ")), read.refused};
    }
    if (serialIndex)
        for (const LabelNodePtr &node : read.storage->labelNodes())
            node->setSerialIndex(*serialIndex);
    return read;
}

QList<LabelNodePtr> MivoraJson::keepColor(const QList<LabelNodePtr> &nodes, DrawImageNodeKeepColor drawColor)
{
    if (drawColor == DrawImageNodeKeepColor::all)
        return nodes;
    const bool red = drawColor == DrawImageNodeKeepColor::red;
    QList<LabelNodePtr> kept;
    for (const LabelNodePtr &node : nodes) {
        if (const auto table = std::dynamic_pointer_cast<LvTableNode>(node)) {
            mivora_json_detail::keepTableColor(*table, red);
            kept << node;
        } else if (mivora_json_detail::inRedLayer(node->color()) == red) {
            kept << node;
        }
    }
    return kept;
}

QFuture<InfiniteDrawImageResult> MivoraJson::toImageBackgroundColor(const LabelDocumentInput &document, double pixelsPerMm,
                                                                    DrawImageNodeKeepColor drawColor,
                                                                    std::optional<int> serialIndex)
{
    return toBitmapBackgroundColor(document, pixelsPerMm, drawColor, serialIndex).then(mivora_json_detail::encoded);
}

QFuture<InfiniteDrawImage::Bitmap> MivoraJson::toBitmapBackgroundColor(const LabelDocumentInput &document,
                                                                      double pixelsPerMm, DrawImageNodeKeepColor drawColor,
                                                                      std::optional<int> serialIndex)
{
    const LabelDocumentRead read = jsonToStorage(document, serialIndex);
    if (!read)
        return mivora_json_detail::failedBitmap(read.error);
    return toBitmapOfOwnDocument(read.storage, pixelsPerMm, drawColor);
}

QFuture<InfiniteDrawImage::Bitmap> MivoraJson::toBitmapOfOwnDocument(const LabelTemplateStoragePtr &document,
                                                                    double pixelsPerMm, DrawImageNodeKeepColor drawColor)
{
    if (!document)
        return mivora_json_detail::failedBitmap(QStringLiteral("no document"));
    return mivora_json_detail::renderBitmap(document, QColor(Qt::white), true, std::nullopt, pixelsPerMm, 0, drawColor,
                                            true);
}

QFuture<InfiniteDrawImage::Bitmap> MivoraJson::toBitmapOfOwnDocumentAt(const LabelTemplateStoragePtr &document,
                                                                      double pixelsPerMm, const QSize &pixels,
                                                                      DrawImageNodeKeepColor drawColor)
{
    if (!document)
        return mivora_json_detail::failedBitmap(QStringLiteral("no document"));
    if (pixels.isEmpty())
        return mivora_json_detail::failedBitmap(QStringLiteral("no pixels to draw the label on"));
    return mivora_json_detail::renderBitmap(document, QColor(Qt::white), true, std::nullopt, pixelsPerMm, 0, drawColor,
                                            true, pixels);
}

QSize MivoraJson::printImageSize(const LabelTemplateStorage &document, double pixelsPerMm)
{
    return mivora_json_detail::pictureSize(document.schema(), pixelsPerMm, nullptr);
}

QFuture<InfiniteDrawImageResult> MivoraJson::toImageBackgroundImage(const LabelDocumentInput &document, double pixelsPerMm,
                                                                    double cornerRadius, std::optional<int> serialIndex)
{
    const LabelDocumentRead read = jsonToStorage(document, serialIndex);
    if (!read)
        return mivora_json_detail::failed(read.error);
    const LabelTemplateStoragePtr storage = read.storage;
    const auto draw = [storage, pixelsPerMm, cornerRadius](std::optional<QImage> picture) {
        return mivora_json_detail::render(storage, storage->schema().backgroundColor, false, std::move(picture),
                                          pixelsPerMm, cornerRadius, DrawImageNodeKeepColor::all);
    };
    if (!storage->schema().backgroundImage)
        return draw(std::nullopt);
    // A picture that cannot be loaded leaves the background colour alone.
    return LvImageExtension::toUIImage(storage->schema().backgroundImage)
        .then(QCoreApplication::instance(),
              [draw](const QImage &picture) { return draw(picture.isNull() ? std::nullopt : std::optional(picture)); })
        .unwrap();
}
