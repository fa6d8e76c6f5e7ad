/*
 * Holds the dialog's state and turns each user action into a state change followed by updateUI. A
 * new spacing also starts another detection, whose result replaces offsets once the worker is
 * done. The switch and the zoom only redraw.
 */
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_util.h"

#include "async/handed_back.h"
#include "design/bn_dialog_helper.h"
#include "print/pdf_image_util.h"
#include "views/dialog/dialog_registry.h"


ImageEditPdfAiUtil::ImageEditPdfAiUtil(QObject *parent)
    : QObject(parent)
    , detect(&PdfImageUtil::aiSplitOffsets)
{
}

QString ImageEditPdfAiUtil::spaceText(double value)
{
    // The fraction is cut off, not rounded: 0.15 gives "15%".
    return QString::number(qint64(value * 100)) + QLatin1Char('%');
}

void ImageEditPdfAiUtil::loadConfig(const ImageEditBean &bean)
{
    // Empty bytes leave data unset, which dealImage and onSend take to mean there is no page.
    if (!bean.data.isEmpty())
        data = bean.data;
    dealImage();
}

QFuture<void> ImageEditPdfAiUtil::dealImage()
{
    if (!data)
        return QtFuture::makeReadyFuture();
    // The worker gets its own copy of the inputs, so later changes to the spacings do not reach a
    // running search.
    PdfImageAiSplitArg arg;
    arg.data = data;
    arg.spaceX = spaceX;
    arg.spaceY = spaceY;
    arg.useAll = false;
    // Handed back: the loading overlay continues the search's future on this thread.
    auto found = runHandedBack([detect = detect, arg] { return detect(arg); });
    // With this as context the continuation runs on the controller's thread and is dropped if the
    // controller is destroyed first.
    return showLoading(found).then(this, [this](const BNLoadingResult<std::optional<PdfImageUtilSquareArg>> &result) {
        // Both the loading step and the search can come back empty; in either case the earlier
        // offsets stay.
        if (result.value() && *result.value()) {
            offsets = *result.value();
            updateUI();
        }
    });
}

void ImageEditPdfAiUtil::pickSpace(QWidget *anchor, double current,
                                   QFuture<void> (ImageEditPdfAiUtil::*choose)(std::optional<double>))
{
    BNPickerOptions options;
    options.targetContext = anchor;
    // An exact match works for values taken from this list: 0.1 gives index 2. Any other value
    // opens the picker with no index set here.
    const qsizetype index = spaceValues.indexOf(current);
    if (index >= 0)
        options.selectedIndex = int(index);
    BNDialogHelper::showSinglePickerDialog<double>(&ImageEditPdfAiUtil::spaceText, spaceValues, options)
        .then(this, [this, choose](std::optional<double> value) { (this->*choose)(value); });
}

void ImageEditPdfAiUtil::onSpaceX(QWidget *anchor)
{
    pickSpace(anchor, spaceX, &ImageEditPdfAiUtil::chooseSpaceX);
}

void ImageEditPdfAiUtil::onSpaceY(QWidget *anchor)
{
    pickSpace(anchor, spaceY, &ImageEditPdfAiUtil::chooseSpaceY);
}

QFuture<void> ImageEditPdfAiUtil::chooseSpaceX(std::optional<double> value)
{
    return chooseSpace(spaceX, value);
}

QFuture<void> ImageEditPdfAiUtil::chooseSpaceY(std::optional<double> value)
{
    return chooseSpace(spaceY, value);
}

QFuture<void> ImageEditPdfAiUtil::chooseSpace(double &space, std::optional<double> value)
{
    if (!value || *value == space)
        return QtFuture::makeReadyFuture();
    // Stored before the two calls below, since the redraw shows this value and dealImage reads it.
    space = *value;
    updateUI();
    return dealImage();
}

void ImageEditPdfAiUtil::onUseAll()
{
    useAll = !useAll;
    updateUI();
}

void ImageEditPdfAiUtil::resetZoom()
{
    setTransform(QTransform());
}

void ImageEditPdfAiUtil::setTransform(const QTransform &transform)
{
    transformController = transform;
    updateUI();
}

void ImageEditPdfAiUtil::onSend()
{
    if (!onFinish)
        return;
    // Without a page there is nothing to split, so the dialog ends with no answer, whatever was
    // chosen.
    if (!data) {
        onFinish(std::nullopt);
        return;
    }
    PdfImageAiSplitArg answer;
    answer.spaceX = spaceX;
    answer.spaceY = spaceY;
    answer.useAll = useAll;
    onFinish(answer);
}

void ImageEditPdfAiUtil::updateUI()
{
    if (rebuild)
        rebuild();
}
