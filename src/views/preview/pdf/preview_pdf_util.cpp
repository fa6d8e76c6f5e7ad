/*
 * Makes label bitmaps lazily and sends the chosen labels to print. loadData and showPage both go
 * through needEditPage, which works on a copy of the label on a worker and stores the result back
 * on the UI thread. The flags needPrint and needPreview tell which images a label still lacks, and
 * making_ keeps a label from being made twice at once. current counts from 1, while labels and
 * making_ count from 0.
 */
#include "views/preview/pdf/preview_pdf_util.h"

#include "app/utils/current_printer.h"
#include "async/handed_back.h"
#include "print/pdf_image_util.h"
#include "views/dialog/dialog_registry.h"
#include "views/preview/preview_print_road.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

using BitmapMaker = PreviewPdfUtil::BitmapMaker;

// Makes the label's bitmap when it still needs one; false when that fails.
bool makePrintData(HomePdfDetailBean &label, const HomePdfSettingBean &settings, const BitmapMaker &make)
{
    if (!label.needPrint)
        return true;
    const std::optional<QByteArray> bitmap = make(label, settings);
    if (!bitmap)
        return false;
    // The plain bitmap serves as the preview too, until needEditPage2 puts the threshold view over
    // it. needPrint is cleared only on success, so a failure can be retried.
    label.printData = bitmap;
    label.previewData = *bitmap;
    label.needPrint = false;
    return true;
}

} // namespace

PreviewPdfUtil::PreviewPdfUtil(CurrentPrinter &printer)
    : PreviewPagedUtil(printer), makeBitmap([](HomePdfDetailBean &label, const HomePdfSettingBean &settings) {
          return PdfImageUtil::print_pdf_dealImageData(label, settings);
      })
{
}

void PreviewPdfUtil::take(const HomePdfPreviewBean &preview)
{
    file = preview.file;
    settings = preview.setting;
    labels = preview.images;
    // The span counts from 1 and includes both ends: twelve labels give 1 to 12.
    from.setText(QStringLiteral("1"));
    to.setText(QString::number(count()));
}

void PreviewPdfUtil::loadData()
{
    printer().canSet().then(this, [this](bool usable) {
        printerUsable = usable;
        needEditPage();
        rebuild();
    });
}

QSizeF PreviewPdfUtil::labelSize() const
{
    return {settings.paperWidth, settings.paperHeight};
}

QFuture<void> PreviewPdfUtil::needEditPage()
{
    if (current < 1 || current > count())
        return QtFuture::makeReadyFuture();
    const int at = current - 1;
    if (const auto running = making_.constFind(at); running != making_.cend())
        return *running;
    const bool origin = settings.printIndex == originImageEffect;
    const HomePdfDetailBean &shown = labels[at];
    // needPreview matters only under the original-image effect; with any other effect a label that
    // has its bitmap is complete.
    if (!(shown.needPrint || (origin && shown.needPreview)))
        return QtFuture::makeReadyFuture();
    // Handed back to the UI thread, where the overlay closes and the label is stored.
    auto work = [label = shown, settings = settings, make = makeBitmap, origin]() mutable {
        if (origin)
            needEditPage2(label, settings, make);
        else
            makePrintData(label, settings, make);
        return label;
    };
    // The work holds copies of the label, settings and maker, so paging or changed settings
    // meanwhile do not touch it.
    QFuture<HomePdfDetailBean> made = runHandedBack(std::move(work));
    // The context is qApp and not this, so the continuation still runs, and the future still ends,
    // when the controller is gone; self tells which case it is.
    const QFuture<void> stored = showLoading(made).then(qApp, [self = QPointer<PreviewPdfUtil>(this), at](
                                                                  const BNLoadingResult<HomePdfDetailBean> &result) {
        if (!self)
            return;
        self->making_.remove(at);
        // A label that failed keeps needing its bitmap; the next visit tries again.
        if (result.value())
            self->labels[at] = *result.value();
        self->rebuild();
    });
    // A future that has already finished has run its remove; inserting it now would leave an entry
    // that blocks every later attempt at this label.
    if (!stored.isFinished())
        making_.insert(at, stored);
    return stored;
}

void PreviewPdfUtil::needEditPage2(HomePdfDetailBean &label, const HomePdfSettingBean &settings,
                                   const BitmapMaker &make)
{
    if (!makePrintData(label, settings, make))
        return;
    if (label.needPreview) {
        const QByteArray bitmap = label.printData.value_or(QByteArray());
        // If the threshold fails, the plain bitmap stands in and the preview still counts as made.
        label.previewData = PdfImageUtil::threshold(bitmap, previewThreshold).value_or(bitmap);
        label.needPreview = false;
    }
}

std::optional<QByteArray> PreviewPdfUtil::shownImage() const
{
    if (current < 1 || current > count())
        return std::nullopt;
    const HomePdfDetailBean &label = labels[current - 1];
    if (settings.editWaterData)
        return label.previewData;
    // Until the threshold view exists, showData stands in for it, unless needShow is set.
    if (settings.printIndex == originImageEffect && label.needPreview)
        return label.needShow ? std::nullopt : std::optional(label.showData);
    if (label.needPrint)
        return std::nullopt;
    return label.previewData;
}

void PreviewPdfUtil::showPage()
{
    // The rebuild below shows the new page at once; a second one follows when a started job ends.
    needEditPage();
    rebuild();
}

void PreviewPdfUtil::onSend()
{
    if (!readyToPrint())
        return;
    const int copiesCount = copiesToPrint();
    QList<HomePdfDetailBean> chosen;
    if (range == 0) {
        chosen = labels;
    } else if (range == 1) {
        chosen = {labels.value(current - 1)};
    } else {
        const auto [first, last] = printSpan(count());
        // Turns the inclusive span into a start and a length: labels 3 to 5 become mid(2, 3).
        chosen = labels.mid(first - 1, last - first + 1);
    }
    PreviewPrintRoad::current().printPdf(collate, copiesCount, chosen, mirror, direction, settings, file.name);
    dismissPreviewPdfDialog();
}
