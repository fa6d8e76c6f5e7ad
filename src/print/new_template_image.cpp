#include "print/new_template_image.h"

#include "app/utils/app_limit.h"
#include "async/future_await.h"
#include "canvas/infinite_draw_image.h"
#include "label_document/mivora_json.h"

namespace {

QString reason(const QStringList &failures, const char *what)
{
    return failures.isEmpty() ? QString::fromLatin1(what) : failures.join(QStringLiteral("; "));
}

QFuture<QImage> layer(const LabelTemplateStoragePtr &storage, double pixelsPerMm, DrawImageNodeKeepColor color)
{
    return MivoraJson::toBitmapBackgroundColor(storage, pixelsPerMm, color)
        .then([](const InfiniteDrawImage::Bitmap &bitmap) {
            return NewTemplateImage::printable(bitmap.image, bitmap.failures, "the label could not be rendered");
        });
}

std::optional<QByteArray> png(const std::optional<QImage> &image)
{
    if (!image)
        return std::nullopt;
    std::optional<QByteArray> bytes = InfiniteDrawImage::encodePng(*image);
    if (!bytes || bytes->isEmpty())
        throw NewTemplateImage::RenderError("the label's picture could not be encoded");
    return bytes;
}

} // namespace

NewTemplateImage::ElementNotDrawn::ElementNotDrawn(const QStringList &failures)
    : RenderError(failures.join(QStringLiteral("; ")).toStdString())
{
    const QString first = failures.value(0);
    const qsizetype colon = first.indexOf(QStringLiteral(": "));
    element_ = colon < 0 ? first : first.left(colon);
}

QImage NewTemplateImage::printable(const QImage &image, const QStringList &failures, const char *what)
{
    if (image.isNull())
        throw RenderError(reason(failures, what).toStdString());
    if (!failures.isEmpty())
        throw ElementNotDrawn(failures);
    return image;
}

QFuture<NewTemplateImage::Bitmaps> NewTemplateImage::printBitmaps(LabelDocumentInput document, bool black, bool red,
                                                                   double pixelsPerMm, bool needPrint,
                                                                   std::optional<int> serialIndex)
{
    // Read once: each layer renders its own copy of these nodes.
    const LabelDocumentRead read = MivoraJson::jsonToStorage(document, serialIndex);
    if (!read)
        throw RenderError(read.error.toStdString());
    Bitmaps bitmaps;
    if (needPrint)
        bitmaps.printImage = co_await layer(read.storage, pixelsPerMm, DrawImageNodeKeepColor::all);
    if (red)
        bitmaps.red = co_await layer(read.storage, pixelsPerMm, DrawImageNodeKeepColor::red);
    if (black)
        bitmaps.black = co_await layer(read.storage, pixelsPerMm, DrawImageNodeKeepColor::black);
    co_return bitmaps;
}

QFuture<TemplateCropBean> NewTemplateImage::printImage(LabelDocumentInput document, bool black, bool red,
                                                       double pixelsPerMm, bool needPrint,
                                                       std::optional<int> serialIndex)
{
    const Bitmaps bitmaps = co_await printBitmaps(std::move(document), black, red, pixelsPerMm, needPrint, serialIndex);
    TemplateCropBean crop;
    crop.printData = png(bitmaps.printImage);
    crop.redData = png(bitmaps.red);
    crop.blackData = png(bitmaps.black);
    co_return crop;
}

QFuture<TemplateCropBean> NewTemplateImage::templateImage(QByteArray json, QSizeF sizeMm, bool needPrint)
{
    const int ratio = AppLimit::templateImageRatio(sizeMm);
    const InfiniteDrawImageResult cover =
        co_await MivoraJson::toImageBackgroundImage(json, ratio, AppLimit::templateImageRadius(sizeMm));
    if (!cover.pngBytes || cover.pngBytes->isEmpty())
        throw RenderError(reason(cover.failures, "the label's cover could not be rendered").toStdString());
    TemplateCropBean crop;
    crop.coverData = cover.pngBytes;
    // The print image kept with a saved label is the label as it stands: an element that did not draw fails
    // the print that draws it, never the save.
    if (needPrint) {
        const InfiniteDrawImageResult print = co_await MivoraJson::toImageBackgroundColor(json, ratio);
        if (!print.pngBytes || print.pngBytes->isEmpty())
            throw RenderError(reason(print.failures, "the label could not be rendered").toStdString());
        crop.printData = print.pngBytes;
    }
    co_return crop;
}
